// The offset field's text: at most four leading hex digits, read as a number from 0 to
// 0xFFFF; compared with a reading written independently.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/hex_offset.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t digits = 0;
  while (digits < 4 && digits < text.size() &&
         std::isxdigit(static_cast<unsigned char>(text[digits]))) {
    ++digits;
  }
  const std::int32_t expected =
      digits == 0
          ? 0
          : static_cast<std::int32_t>(std::stol(std::string(text.substr(0, digits)), nullptr, 16));
  const std::int32_t parsed = features::ParseHexOffset(text);
  FUZZ_CHECK(parsed == expected);
  FUZZ_CHECK(parsed >= 0 && parsed <= 0xFFFF);
  return 0;
}
