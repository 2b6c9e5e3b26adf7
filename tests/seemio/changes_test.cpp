/*
 * Covers how a changed value is put into words and how changes outside the known fields are found.
 * ChangeText is checked on hand-made rows, and UncoveredChanges on pairs of byte strings, with its
 * rows partly passed on to ChangeText.
 */
#include "seemio/changes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using seemio::Change;

TEST(ChangeText, ShowsEachKindOfRow) {
  // The type of the values picks the form: a bool gives off or on, while numbers and strings
  // appear as they are. A row without a name is labelled by its offset, in at least two hex
  // digits, so 0x3 becomes 0x03. Its values are hex bytes unless a bit is given.
  const struct {
    Change change;
    const char* text;
  } cases[] = {
      {{"Engineering Menu", 68, 4, false, true}, "Engineering Menu: off \u2192 on"},
      {{"Speakerphone Volume", 49, {}, std::int64_t{4}, std::int64_t{6}},
       "Speakerphone Volume: 4 \u2192 6"},
      {{"Background Color Messages", 52, {}, std::string("Navy"), std::string("#FF8000")},
       "Background Color Messages: Navy \u2192 #FF8000"},
      {{"", 0x2C, 5, std::int64_t{0}, std::int64_t{1}}, "byte 0x2C, bit 5: 0 \u2192 1"},
      {{"", 0x3, {}, std::int64_t{0}, std::int64_t{255}}, "byte 0x03: 00 \u2192 FF"},
      {{"", 0x1F4, 0, std::int64_t{1}, std::int64_t{0}}, "byte 0x1F4, bit 0: 1 \u2192 0"},
      {{"length", {}, {}, std::int64_t{50}, std::int64_t{52}}, "length: 50 \u2192 52"},
      {{"Style name", 8, {}, std::string("Night"), std::string("")}, "Style name: Night \u2192 "},
  };
  for (const auto& c : cases) EXPECT_EQ(seemio::ChangeText(c.change), c.text) << c.text;
}

TEST(UncoveredChanges, ListsChangedBitsNoFieldClaimsThenLength) {
  // Byte 0 goes from 0x00 to 0x21, which sets bits 0 and 5, and the field claims bit 0. Byte 2
  // goes from 0x10 to 0x90, which sets bit 7. The added fifth byte shows only in the length row.
  const std::vector<std::uint8_t> before = {0x00, 0xF0, 0x10, 0x07};
  const std::vector<std::uint8_t> after = {0x21, 0xF0, 0x90, 0x07, 0x00};
  // Byte 0 bit 0 is a field's; byte 2 is claimed by nothing.
  const auto rows = seemio::UncoveredChanges(
      before, after, [](std::size_t offset, int bit) { return offset == 0 && bit == 0; });
  const std::vector<Change> expected = {
      {"", 0, 5, std::int64_t{0}, std::int64_t{1}},
      {"", 2, 7, std::int64_t{0}, std::int64_t{1}},
      {"length", {}, {}, std::int64_t{4}, std::int64_t{5}, "length"},
  };
  EXPECT_EQ(rows, expected);
}

TEST(UncoveredChanges, SameBytesGiveNoRowsAndShorterAfterComparesCommonPart) {
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  EXPECT_TRUE(seemio::UncoveredChanges(bytes, bytes, {}).empty());
  const std::vector<std::uint8_t> shorter = {1, 1};
  // With an empty function in place of the claim test, no bit counts as claimed.
  const auto rows = seemio::UncoveredChanges(bytes, shorter, {});
  ASSERT_EQ(rows.size(), 3u);  // byte 1: 2 -> 1 changes bits 0 and 1, then length
  EXPECT_EQ(seemio::ChangeText(rows[0]), "byte 0x01, bit 0: 0 \u2192 1");
  EXPECT_EQ(seemio::ChangeText(rows[1]), "byte 0x01, bit 1: 1 \u2192 0");
  EXPECT_EQ(seemio::ChangeText(rows[2]), "length: 3 \u2192 2");
}

}  // namespace
