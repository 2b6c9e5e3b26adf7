#include "seemio/changes.h"

#include "seemio/codes.h"

#include <algorithm>
#include <cstdio>

namespace seemio {
namespace {

std::string ValueText(const ChangeValue& value) {
  if (const bool* on = std::get_if<bool>(&value)) return *on ? "on" : "off";
  if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
    return std::to_string(*number);
  }
  return std::get<std::string>(value);
}

}  // namespace

std::string ChangeText(const Change& change) {
  std::string name = change.field;
  if (name.empty()) {
    char hex[24];
    std::snprintf(hex, sizeof hex, "byte 0x%02zX", change.offset.value_or(0));
    name = hex;
    if (change.bit) name += ", bit " + std::to_string(*change.bit);
  }
  return name + ": " + ValueText(change.before) + " \u2192 " + ValueText(change.after);
}

namespace {

// The rows of the changed bits `shown` lets through, then the length.
template <class Shown>
std::vector<Change> ChangedBits(std::span<const std::uint8_t> before,
                                std::span<const std::uint8_t> after, const Shown& shown) {
  std::vector<Change> changes;
  const std::size_t common = std::min(before.size(), after.size());
  for (std::size_t offset = 0; offset < common; ++offset) {
    const unsigned differing = before[offset] ^ after[offset];
    if (differing == 0) continue;
    for (int bit = 0; bit < 8; ++bit) {
      if ((differing & (1u << bit)) == 0 || !shown(offset, bit)) continue;
      changes.push_back({"", offset, bit, std::int64_t{(before[offset] >> bit) & 1},
                         std::int64_t{(after[offset] >> bit) & 1}});
    }
  }
  if (auto length = LengthChange(before.size(), after.size())) changes.push_back(*length);
  return changes;
}

}  // namespace

std::vector<Change> UncoveredChanges(
    std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
    const std::function<bool(std::size_t offset, int bit)>& covered) {
  return ChangedBits(before, after, [&](std::size_t offset, int bit) {
    return !(covered && covered(offset, bit));
  });
}

std::vector<Change> UncoveredByteChanges(std::span<const std::uint8_t> before,
                                         std::span<const std::uint8_t> after,
                                         const std::function<bool(std::size_t offset)>& covered) {
  // One question a byte: a byte a field claims is skipped with all its bits.
  std::size_t asked = static_cast<std::size_t>(-1);
  bool claimed = false;
  return ChangedBits(before, after, [&](std::size_t offset, int) {
    if (offset != asked) {
      asked = offset;
      claimed = covered && covered(offset);
    }
    return !claimed;
  });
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
  std::string name = CodesToUtf8(caption);
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
  return name;
}

}  // namespace seemio
