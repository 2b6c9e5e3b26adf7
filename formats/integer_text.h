#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace colours {

// The integer a text field holds: optional leading blanks, then either an optional sign and
// decimal digits, or one of the prefixes "$", "x", "X", "0x", "0X" and hexadecimal digits.
// Nothing may follow the digits. A decimal value must fit 32-bit signed; a hexadecimal one
// may use all 32 bits and comes out as their two's-complement value ("$FFFFFFFF" is -1).
std::optional<std::int32_t> ParseInteger(std::string_view text);

// As ParseInteger, but a text that is not an integer throws std::invalid_argument with the
// text "'TEXT' is not a valid integer value".
std::int32_t IntegerFromText(std::string_view text);

// An entry's extra value as a field or an option gives it: the low 8 bits of the integer
// (-1 gives 255, 256 gives 0, 300 gives 44); none for a text that is not an integer.
std::optional<std::uint8_t> ExtraFromText(std::string_view text);

}  // namespace colours
