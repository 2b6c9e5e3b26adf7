/*
 * Lists how two versions of a file differ and puts each difference into words. UncoveredChanges
 * passes over equal stretches, asks the caller which bits a field already shows, and has
 * AddBitRows make rows of the rest. ChangeText and ChangePlace then word a row according to
 * whether its field name is empty. An empty name marks a byte's row, so a row for a field must
 * carry a name.
 */
#include "seemio/changes.h"

#include "seemio/codes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace seemio {
std::string ValueText(const ChangeValue& value) {
  if (const bool* on = std::get_if<bool>(&value)) return *on ? "on" : "off";
  if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
    return std::to_string(*number);
  }
  return std::get<std::string>(value);
}

std::string HexByte(std::int64_t value) {
  char digits[8];
  // The mask keeps the text to two digits for values outside a byte: 256 gives "00" and -1 gives
  // "FF".
  std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(value & 0xFF));
  return digits;
}

std::string ChangeText(const Change& change) {
  std::string text;
  text.reserve(64);
  if (change.field.empty()) {
    char hex[24];
    // The buffer is exactly large enough for a 64-bit offset: seven characters of prefix, sixteen
    // digits and the closing zero.
    std::snprintf(hex, sizeof hex, "byte 0x%02zX", change.offset.value_or(0));
    text += hex;
    if (change.bit) {
      text.append(", bit ").append(std::to_string(*change.bit));
    } else {
      // A whole byte reads as the Changes panel's bytes do, in hex.
      const auto byte = [](const ChangeValue& value) {
        const std::int64_t* number = std::get_if<std::int64_t>(&value);
        return HexByte(number ? *number : 0);
      };
      // Returns here because ValueText would write the numbers in decimal: 16 and 32 have to read
      // as 10 and 20.
      return text.append(": ")
          .append(byte(change.before))
          .append(" \u2192 ")
          .append(byte(change.after));
    }
  } else {
    text += change.field;
  }
  text.append(": ").append(ValueText(change.before)).append(" \u2192 ");
  return text.append(ValueText(change.after));
}

namespace {

// The first offset from `from` on where the two differ, or `common`. Runs of equal bytes,
// which most of a file is, are passed over eight at a time.
std::size_t NextDifference(std::span<const std::uint8_t> before,
                           std::span<const std::uint8_t> after, std::size_t from,
                           std::size_t common) {
  std::size_t offset = from;
  // The subtraction is unsigned, so `from` must not exceed `common`, or it would wrap and the
  // reads would run past the end.
  while (common - offset >= 8) {
    std::uint64_t a;
    std::uint64_t b;
    std::memcpy(&a, before.data() + offset, 8);
    std::memcpy(&b, after.data() + offset, 8);
    // The word that differs is left to the byte loop, which finds the exact offset whatever the
    // machine's byte order.
    if (a != b) break;
    offset += 8;
  }
  while (offset < common && before[offset] == after[offset]) ++offset;
  return offset;
}

}  // namespace

void AddBitRows(std::vector<Change>& rows, std::size_t offset, std::uint8_t before,
                std::uint8_t after, std::uint8_t mask) {
  // With 0x10 before and 0x30 after, the difference is 0x20, which gives one row: bit 5, from 0 to
  // 1. A mask of 0xDF would drop it.
  const unsigned differing = (before ^ after) & mask;
  for (int bit = 0; bit < 8; ++bit) {
    if ((differing & (1u << bit)) == 0) continue;
    rows.push_back(
        {"", offset, bit, std::int64_t{(before >> bit) & 1}, std::int64_t{(after >> bit) & 1}});
  }
}

std::vector<Change> UncoveredChanges(
    std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
    const std::function<bool(std::size_t offset, int bit)>& covered) {
  std::vector<Change> changes;
  const std::size_t common = std::min(before.size(), after.size());
  for (std::size_t offset = 0; offset < common; ++offset) {
    offset = NextDifference(before, after, offset, common);
    // No difference is left, and `common` itself may lie past the end of either span.
    if (offset == common) break;
    std::uint8_t shown = 0;
    for (int bit = 0; bit < 8; ++bit) {
      // All eight bits are asked about, including those that are equal; AddBitRows drops these
      // later. An empty `covered` claims no bit.
      if (!(covered && covered(offset, bit))) shown |= static_cast<std::uint8_t>(1u << bit);
    }
    AddBitRows(changes, offset, before[offset], after[offset], shown);
  }
  // Bytes past the common length get no rows of their own; this row alone tells of them.
  if (auto length = LengthChange(before.size(), after.size())) changes.push_back(*length);
  return changes;
}

Change ByteChange(std::size_t offset, std::uint8_t before, std::uint8_t after) {
  return {"", offset, std::nullopt, std::int64_t{before}, std::int64_t{after}};
}

std::string ChangePlace(const Change& change) {
  // The length row has a field but no offset, and so has no place to give.
  if (change.field.empty() || !change.offset) return {};
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%zX", *change.offset);
  std::string place = hex;
  // The list wins over `bit` only when it holds two or more entries; a list of one leaves the text
  // to `bit`.
  if (change.bits.size() > 1) {
    place += ", bits ";
    for (std::size_t i = 0; i < change.bits.size(); ++i) {
      place += (i == 0 ? "" : ", ") + std::to_string(change.bits[i]);
    }
  } else if (change.bit) {
    place += ", bit " + std::to_string(*change.bit);
  }
  return place;
}

std::optional<Change> LengthChange(std::size_t before, std::size_t after) {
  if (before == after) return std::nullopt;
  return Change{"length",
                std::nullopt,
                std::nullopt,
                static_cast<std::int64_t>(before),
                static_cast<std::int64_t>(after),
                "length"};
}

std::vector<std::string> ChangeTexts(const std::vector<Change>& changes) {
  std::vector<std::string> texts;
  texts.reserve(changes.size());
  for (const Change& change : changes) texts.push_back(ChangeText(change));
  return texts;
}

std::string FieldName(const char* caption) {
  // Converting first does not disturb the trimming: in UTF-8 each byte of a character beyond ASCII
  // is 0x80 or more, so none can pass for a space or a colon.
  std::string name = CodesToUtf8(caption);
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
  return name;
}

}  // namespace seemio
