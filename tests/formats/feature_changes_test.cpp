/*
 * Checks the rows that describe the differences between two feature files, where one control may
 * write several bits but show its state from fewer. A control whose shown state changes gets a
 * row, and the bits it writes along with it are covered by that row if they changed as a click
 * would change them. What remains is listed by bit or byte, and a change of length comes last.
 */
#include "formats/kinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FeatureChanges, ListsControlsThenBitsNoControlShowsThenLength) {
  const struct {
    const char* name;
    std::function<void(Bytes&)> edit;
    std::vector<std::string> rows;
  } cases[] = {
      {"a control and the other bits it writes: one row",
       [](Bytes& b) { b[68] |= 0xB0; },
       {"Engineering Menu: off \u2192 on"}},
      {"a bit a control writes but does not show",
       [](Bytes& b) { b[68] |= 0x20; },
       {"byte 0x44, bit 5: 0 \u2192 1"}},
      {"an inverted box",
       [](Bytes& b) { b[65] |= 0x04; },
       {"Display Foreign Carrier name from SIM under provider name: on \u2192 off"}},
      {"the radio pair: both buttons",
       [](Bytes& b) { b[64] |= 0x40; },
       {"Phone: on \u2192 off", "SIM Card: off \u2192 on"}},
      {"a byte no control shows",
       [](Bytes& b) { b[0x2C] |= 0x20; },
       {"byte 0x2C, bit 5: 0 \u2192 1"}},
      {"a bit a field writes but does not show: the whole byte travels beside it",
       [](Bytes& b) { b[68] |= 0x10; },
       {"Engineering Menu: off \u2192 on", "byte 0x44: 00 \u2192 10"}},
      {"the window's order: left column first, then bits, then length",
       [](Bytes& b) {
         // The edits are made in another order than the expected rows, with byte 0 after byte 68,
         // so the order must come from Differences.
         b[68] |= 0xB0;
         b[0x2C] = 0x01;
         b[0] |= 0x40;
         b.push_back(0);
       },
       {"Other Information: off \u2192 on", "Engineering Menu: off \u2192 on",
        "byte 0x2C, bit 0: 0 \u2192 1", "length: 128 \u2192 129"}},
      {"a control past the end of the shorter file: only the length",
       [](Bytes& b) {
         // The cut to 60 bytes removes byte 68 again, so the control has no byte to compare in the
         // shorter file.
         b[68] |= 0x10;
         b.resize(60);
       },
       {"length: 128 \u2192 60"}},
      {"nothing changed", [](Bytes&) {}, {}},
  };
  const Bytes before(128, 0);
  for (const auto& c : cases) {
    Bytes after = before;
    c.edit(after);
    EXPECT_EQ(seemio::ChangeTexts(formats::FeatureBits().Differences(before, after)), c.rows)
        << c.name;
  }
}

TEST(FeatureChanges, RowsCarryOffsetBitAndStates) {
  Bytes before(128, 0);
  Bytes after = before;
  after[68] = 0xB0;  // as a click writes it: bits 4, 5 and 7
  const auto rows = formats::FeatureBits().Differences(before, after);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].field, "Engineering Menu");
  EXPECT_EQ(rows[0].offset, 68u);
  // The single bit is the one that shows the state, while bits lists all that the control writes:
  // 16 + 32 + 128 = 0xB0.
  EXPECT_EQ(rows[0].bit, 4);
  EXPECT_EQ(rows[0].bits, (std::vector<int>{4, 5, 7}));
  EXPECT_EQ(rows[0].before, seemio::ChangeValue(false));
  EXPECT_EQ(rows[0].after, seemio::ChangeValue(true));
}

}  // namespace
