/*
 * Turns typed text into 32-bit integers. ParseInteger picks the base from the prefix and hands the
 * rest to ParseHex or ParseDecimal, which refuse the whole text on one bad character. The other
 * two functions build on its result, one throwing on failure and one keeping the low byte.
 */
#include "formats/integer_text.h"

#include <stdexcept>
#include <string>

#include "seemio/hex_digit.h"

namespace colours {
namespace {

using seemio::HexDigit;

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // Checked after each digit, so value is at most 0xFFFFFFFF before the next one and the 64-bit
    // product cannot wrap, however long the text.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // The negative side reaches one further: "-2147483648" is taken, "2147483648" is not.
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (!IsDecimalDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  const auto magnitude = static_cast<std::int64_t>(value);
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // Only ParseDecimal takes a sign, so "-$10" matches no prefix and fails there at the '$'.
  for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) return ParseHex(text.substr(prefix.size()));
  }
  return ParseDecimal(text);
}

std::int32_t IntegerFromText(std::string_view text) {
  if (const std::optional<std::int32_t> value = ParseInteger(text)) return *value;
  throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
}

std::optional<std::uint8_t> ExtraFromText(std::string_view text) {
  const std::optional<std::int32_t> value = ParseInteger(text);
  if (!value) return std::nullopt;
  return static_cast<std::uint8_t>(*value & 0xFF);
}

}  // namespace colours
