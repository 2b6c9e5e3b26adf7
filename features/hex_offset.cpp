/*
 * Reads at most four leading hex digits as an offset and stops at the first other character: "1Fz"
 * gives 31, empty text 0.
 */
#include "features/hex_offset.h"

namespace features {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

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
