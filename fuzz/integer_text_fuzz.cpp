// The extra field's integer rule, compared with a reading written independently: leading
// blanks, then a signed decimal within 32 bits, or a hex prefix and at most 32 bits of hex.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/integer_text.h"
#include "fuzz/fuzz_check.h"

namespace {

// Gives an empty optional for refused text, so the caller can compare refusals as well as values.
std::optional<std::int32_t> Reference(std::string_view text) {
  // Text of blanks alone gives npos, so the min removes it all and the decimal check below refuses
  // the empty rest.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  // A sign can't come before a prefix: "-0x10" matches none here and the decimal rule refuses its
  // x.
  for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (!text.starts_with(prefix)) continue;
    std::string_view digits = text.substr(prefix.size());
    if (digits.empty() ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
      return std::nullopt;
    }
    // Leading zeros don't count towards the eight digits, but the last digit stays: "0x000" is
    // read as "0".
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // The 32 bits are kept as they stand, so "0xFFFFFFFF" gives -1.
    return static_cast<std::int32_t>(value);
  }
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
  // Ten digits are at most 9999999999, which fits in 64 bits. The range is checked after the sign,
  // so "-2147483648" passes and "2147483648" is refused.
  if (text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> parsed = colours::ParseInteger(text);
  FUZZ_CHECK(parsed == Reference(text));
  bool thrown = false;
  try {
    // If this returns while parsed is empty, the comparison fails, as a number never equals an
    // empty optional.
    FUZZ_CHECK(colours::IntegerFromText(text) == parsed);
  } catch (const std::invalid_argument&) {
    thrown = true;
  }
  FUZZ_CHECK(thrown == !parsed.has_value());
  return 0;
}
