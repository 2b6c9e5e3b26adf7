/*
 * Reads a hexadecimal prefix leniently, stopping rather than failing: "1F4x" gives 0x1F4 (500) and
 * "12345" gives 0x1234.
 */
#include "formats/hex_offset.h"

#include "seemio/hex_digit.h"

namespace features {

using seemio::HexDigit;

std::int32_t ParseHexOffset(std::string_view text) {
  std::int32_t offset = 0;
  for (char c : text.substr(0, 4)) {
    const int digit = HexDigit(c);
    if (digit < 0) break;
    offset = offset * 16 + digit;
  }
  return offset;
}

}  // namespace features
