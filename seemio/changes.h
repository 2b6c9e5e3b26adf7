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
//
// A row with no field is a byte's: with a bit, that bit of a byte no changed field writes
// (0 or 1 before and after); without one, the whole byte (0 to 255), where a changed field's
// value does not decide every bit its bytes hold in the new version.
struct Change {
  // A control's caption or row label ("Engineering Menu", "menu entry 12", "length"); empty
  // for a byte's row.
  std::string field;
  std::optional<std::size_t> offset;  // none for "length"
  std::optional<int> bit;             // the bit a one-bit field shows, or a bit row's bit
  ChangeValue before;
  ChangeValue after;
  // The field's stable key ("engineering-menu", "menu.3.name", "length"); empty for a byte's
  // row.
  std::string key = {};
  // Every bit of the byte at `offset` the field's change writes ("Engineering Menu" writes
  // bits 4, 5 and 7); empty for a field of whole bytes and for a byte's row.
  std::vector<int> bits = {};

  friend bool operator==(const Change&, const Change&) = default;
};

// "Engineering Menu: off → on", "Speakerphone Volume: 4 → 6", "byte 0x2C, bit 5: 0 → 1",
// "byte 0x44: 10 → 20" (a whole byte, in hex), "length: 50 → 52". Texts are UTF-8.
std::string ChangeText(const Change& change);
// A value as a row shows it: "on", "off", a number, or the text as it is.
std::string ValueText(const ChangeValue& value);
// A byte's value as the Changes panel shows it: "2C".
std::string HexByte(std::int64_t value);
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

// Adds a row for each bit of `mask` in which the byte at `offset` differs, lowest first:
// "byte 0x44, bit 5: 0 → 1".
void AddBitRows(std::vector<Change>& rows, std::size_t offset, std::uint8_t before,
                std::uint8_t after, std::uint8_t mask = 0xFF);

// A whole byte's row: "byte 0x44: 10 → 20".
Change ByteChange(std::size_t offset, std::uint8_t before, std::uint8_t after);
// Whether a row is a byte's: a bit of it, or the whole byte.
inline bool IsByteRow(const Change& change) { return change.field.empty() && change.offset; }
// Where a row's change lies, as the Changes panel adds it: "0x44, bits 4, 5, 7", "0x0D";
// empty for a byte's row, whose text says it already, and for the length.
std::string ChangePlace(const Change& change);

// The "length" row alone, or nothing when the lengths agree.
std::optional<Change> LengthChange(std::size_t before, std::size_t after);

}  // namespace seemio
