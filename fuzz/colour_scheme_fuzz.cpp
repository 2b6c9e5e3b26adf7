// Decoding any 304 bytes and encoding onto the same image keeps the header, trail byte, every
// entry and the hidden slots. The style name is read as at most 21 big-endian 16-bit units up
// to the first zero unit, and is UTF-8; it always encodes again, and the name area comes back
// as its units then zeros (a surrogate that is half of no pair as U+FFFD). A name of more than
// 21 units is refused, never cut.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/colour_scheme.h"
#include "formats/scheme_entries.h"
#include "fuzz/fuzz_check.h"
#include "seemio/codes.h"

namespace {

using colours::kMaxStyleNameLength;
using colours::kStyleNameEnd;
using colours::kStyleNameOffset;

bool IsHigh(std::uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(std::uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The name area as the encoder writes the name held by `image`, read independently of the
// decoder: the units up to the first zero unit or the 21st, pairs kept, a lone half replaced.
std::vector<std::uint8_t> NameAreaWritten(const colours::SchemeImage& image) {
  std::vector<std::uint16_t> units;
  for (std::size_t k = 0; k < kMaxStyleNameLength; ++k) {
    units.push_back(static_cast<std::uint16_t>((image[kStyleNameOffset + 2 * k] << 8) |
                                               image[kStyleNameOffset + 2 * k + 1]));
  }
  std::vector<std::uint8_t> area(kStyleNameEnd - kStyleNameOffset, 0);
  std::size_t at = 0;
  const auto put = [&](std::uint16_t unit) {
    area[at++] = static_cast<std::uint8_t>(unit >> 8);
    area[at++] = static_cast<std::uint8_t>(unit & 0xFF);
  };
  for (std::size_t k = 0; k < units.size() && units[k] != 0; ++k) {
    if (IsHigh(units[k]) && k + 1 < units.size() && IsLow(units[k + 1])) {
      put(units[k]);
      put(units[++k]);
    } else {
      put(IsHigh(units[k]) || IsLow(units[k]) ? 0xFFFD : units[k]);
    }
  }
  return area;
}

// How many 16-bit units a name of these characters takes.
std::size_t UnitCount(const std::u32string& characters) {
  std::size_t count = 0;
  for (const char32_t c : characters) count += c >= 0x10000 ? 2 : 1;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  colours::SchemeImage image = colours::NewSchemeImage();
  std::copy_n(data, std::min(size, image.size()), image.begin());
  const colours::ColorScheme scheme = colours::DecodeColorScheme(image);

  const std::optional<std::u32string> characters = seemio::Utf8ToCharacters(scheme.StyleName);
  FUZZ_CHECK(characters.has_value());
  FUZZ_CHECK(characters->find(U'\0') == std::u32string::npos);
  const std::size_t units = UnitCount(*characters);
  FUZZ_CHECK(units <= kMaxStyleNameLength);
  FUZZ_CHECK(colours::StyleNameRefusal(scheme.StyleName).empty());

  // A name decoded always encodes.
  const colours::SchemeImage encoded = colours::EncodeColorScheme(scheme, image);
  FUZZ_CHECK(std::equal(image.begin(), image.begin() + kStyleNameOffset, encoded.begin()));
  FUZZ_CHECK(image[colours::kTrailByteOffset] == encoded[colours::kTrailByteOffset]);
  for (const std::size_t offset : colours::kHiddenSlotOffsets) {
    FUZZ_CHECK(std::equal(image.begin() + offset, image.begin() + offset + colours::kSlotSize,
                          encoded.begin() + offset));
  }
  for (const colours::SchemeEntry& entry : colours::kSchemeEntries) {
    FUZZ_CHECK(std::equal(image.begin() + entry.offset, image.begin() + entry.offset + 4,
                          encoded.begin() + entry.offset));
  }
  const std::vector<std::uint8_t> area = NameAreaWritten(image);
  FUZZ_CHECK(std::equal(area.begin(), area.end(), encoded.begin() + kStyleNameOffset,
                        encoded.begin() + kStyleNameEnd));
  FUZZ_CHECK(encoded[kStyleNameEnd - 1] == 0);  // byte 50 is never part of a name
  // The encoder's form decodes to the same scheme and encodes to itself.
  FUZZ_CHECK(colours::DecodeColorScheme(encoded) == scheme);
  FUZZ_CHECK(colours::EncodeColorScheme(scheme, encoded) == encoded);

  // One unit more than the area holds is refused, and nothing is written.
  const std::string longer = scheme.StyleName + std::string(kMaxStyleNameLength + 1 - units, 'A');
  FUZZ_CHECK(!colours::StyleNameRefusal(longer).empty());
  colours::SchemeImage target = encoded;
  bool refused = false;
  try {
    colours::EncodeStyleName(longer, target);
  } catch (const std::invalid_argument&) {
    refused = true;
  }
  FUZZ_CHECK(refused);
  FUZZ_CHECK(target == encoded);
  return 0;
}
