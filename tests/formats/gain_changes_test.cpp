/*
 * Checks how differences between two gain files are reported. Each case edits a copy of one
 * 90-byte file, and the resulting rows are compared as text; a last check looks at the offset and
 * typed old value behind such a text.
 */
#include "formats/kinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(GainChanges, ListsRowsByLabelThenBytesThenLength) {
  const struct {
    const char* name;
    std::function<void(Bytes&)> edit;
    std::vector<std::string> rows;
  } cases[] = {
      {"a level", [](Bytes& b) { b[49] = 6; }, {"Speakerphone Volume: 4 \u2192 6"}},
      {"labels lose their colon and spaces; rows in order",
       [](Bytes& b) {
         // Edited from the highest offset down, while the rows are expected from the lowest up.
         b[78] = 0;
         b[25] = 200;  // shown as stored, above the slider's range
         b[13] = 1;
       },
       {"Earpiece Volume: 4 \u2192 1", "Inner Keypad Volume: 4 \u2192 200",
        "System Tone Volume: 4 \u2192 0"}},
      {"a byte no row shows", [](Bytes& b) { b[2] = 0x32; }, {"byte 0x02, bit 0: 1 \u2192 0"}},
      {"a shorter file", [](Bytes& b) { b.resize(50); }, {"length: 90 \u2192 50"}},
  };
  // The filler 0x33 has bit 0 set, so changing a byte to 0x32 clears that bit alone.
  Bytes before(90, 0x33);
  for (const std::size_t offset : {13, 25, 49, 73, 78}) before[offset] = 4;
  for (const auto& c : cases) {
    Bytes after = before;
    c.edit(after);
    EXPECT_EQ(seemio::ChangeTexts(formats::GainTable().Differences(before, after)), c.rows)
        << c.name;
  }
  Bytes after = before;
  after[49] = 6;
  const auto rows = formats::GainTable().Differences(before, after);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].offset, 49u);
  EXPECT_EQ(rows[0].before, seemio::ChangeValue(std::int64_t{4}));
}

}  // namespace
