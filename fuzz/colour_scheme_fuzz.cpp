// Decoding any 304 bytes and encoding onto the same image keeps the header, trail byte, every
// entry and the hidden slots whenever the name fits; a longer name is refused, never cut.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "colours/colour_scheme.h"
#include "colours/scheme_entries.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  colours::SchemeImage image = colours::NewSchemeImage();
  std::copy_n(data, std::min(size, image.size()), image.begin());
  const colours::ColorScheme scheme = colours::DecodeColorScheme(image);
  for (const char c : scheme.StyleName) FUZZ_CHECK(c != 0);
  FUZZ_CHECK(scheme.StyleName.size() <= 41);

  if (scheme.StyleName.size() > colours::kMaxStyleNameLength) {
    bool refused = false;
    try {
      colours::EncodeColorScheme(scheme, image);
    } catch (const std::invalid_argument&) {
      refused = true;
    }
    FUZZ_CHECK(refused);
    return 0;
  }
  const colours::SchemeImage encoded = colours::EncodeColorScheme(scheme, image);
  FUZZ_CHECK(std::equal(image.begin(), image.begin() + 8, encoded.begin()));
  FUZZ_CHECK(image[colours::kTrailByteOffset] == encoded[colours::kTrailByteOffset]);
  for (const std::size_t offset : colours::kHiddenSlotOffsets) {
    FUZZ_CHECK(
        std::equal(image.begin() + offset, image.begin() + offset + 4, encoded.begin() + offset));
  }
  for (const colours::SchemeEntry& entry : colours::kSchemeEntries) {
    FUZZ_CHECK(std::equal(image.begin() + entry.offset, image.begin() + entry.offset + 4,
                          encoded.begin() + entry.offset));
  }
  // The name area comes back in the encoder's form, which decodes to the same name.
  FUZZ_CHECK(colours::DecodeColorScheme(encoded) == scheme);
  FUZZ_CHECK(encoded[50] == 0);
  return 0;
}
