/*
 * Parses hex text into bytes in one pass, where `high` holds the first digit of a pair, or -1
 * between pairs.
 */
#include "tests/support/hex_bytes.h"

#include <cctype>
#include <stdexcept>

namespace testing_support {

std::vector<std::uint8_t> Hex(const char* text) {
  std::vector<std::uint8_t> bytes;
  int high = -1;
  for (const char* p = text; *p; ++p) {
    // Skipped even inside a pair: "4 1" gives the same byte as "41".
    if (std::isspace(static_cast<unsigned char>(*p))) continue;
    const int digit = std::isdigit(static_cast<unsigned char>(*p))
                          ? *p - '0'
                          : std::toupper(static_cast<unsigned char>(*p)) - 'A' + 10;
    if (digit < 0 || digit > 15) throw std::invalid_argument("not a hex digit");
    if (high < 0) {
      high = digit;
    } else {
      // For "41": 4 * 16 + 1 = 65.
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd number of hex digits");
  return bytes;
}

}  // namespace testing_support
