// The seem text decoder on any bytes: it never reads past the count given, every character
// it gives is a non-zero byte of the record, and a text it decodes from an encoder's record
// is the text encoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "formats/seem_text.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how many of the rest the decoder may see.
  const std::size_t count = data[0] % (size + 1);
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  const std::string text = display::DecodeSeemText(bytes, count);
  FUZZ_CHECK(text.size() <= (count > 0 ? count - 1 : 0));
  for (const char c : text) {
    FUZZ_CHECK(c != 0);
  }

  // Any text of codes 1 to 255 that fits survives an encode and decode.
  for (const display::SeemTextRecord record :
       {display::kLcdTextRecord, display::kCategoryRecord, display::kGprsRecord}) {
    std::string fitting;
    for (std::size_t i = 0; i < bytes.size() && fitting.size() < record.MaxCharacters(); ++i) {
      if (bytes[i] != 0) fitting.push_back(static_cast<char>(bytes[i]));
    }
    const auto encoded = display::EncodeSeemText(fitting, record);
    FUZZ_CHECK(encoded.size() == record.length);
    FUZZ_CHECK(display::DecodeSeemText(encoded, encoded.size()) == fitting);
  }
  return 0;
}
