#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace seemio {

// A value as the views show it: a check box's state, a number, or a text (a colour name,
// "#FF8000", a style name).
using ChangeValue = std::variant<bool, std::int64_t, std::string>;

// One field that differs between two versions of a file, in the window's own words. The
// Changes panel and `seemtool diff` both list these, so they give the same rows.
struct Change {
  // A control's caption or row label ("Engineering Menu", "menu entry 12", "length"); empty
  // for a byte that no field covers.
  std::string field;
  std::optional<std::size_t> offset;  // none for "length"
  std::optional<int> bit;             // 0 to 7 where the field is one bit
  ChangeValue before;
  ChangeValue after;
  // The field's stable key ("engineering-menu", "menu.3.name", "length"); empty for a byte
  // that no field covers.
  std::string key = {};

  friend bool operator==(const Change&, const Change&) = default;
};

// "Engineering Menu: off → on", "Speakerphone Volume: 4 → 6", "byte 0x2C, bit 5: 0 → 1",
// "length: 50 → 52". Texts are UTF-8.
std::string ChangeText(const Change& change);
// A caption as a field's name, in UTF-8 without its closing colon and spaces:
// "Earpiece Volume: " gives "Earpiece Volume". Windows name their controls the same way.
std::string FieldName(const char* caption);
// The text of each row, in order.
std::vector<std::string> ChangeTexts(const std::vector<Change>& changes);

// The changed bits or bytes of `before` against `after`, over their common length, that
// `covered` does not claim (true when a field shows that bit): one row per changed bit, with
// an empty field and the bit's values 0 and 1. Different lengths add the "length" row last.
std::vector<Change> UncoveredChanges(
    std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
    const std::function<bool(std::size_t offset, int bit)>& covered);

// The same where fields claim whole bytes: `covered` tells for a byte at once.
std::vector<Change> UncoveredByteChanges(std::span<const std::uint8_t> before,
                                         std::span<const std::uint8_t> after,
                                         const std::function<bool(std::size_t offset)>& covered);

// The "length" row alone, or nothing when the lengths agree.
std::optional<Change> LengthChange(std::size_t before, std::size_t after);

}  // namespace seemio
