/*
 * Loads a 100-byte buffer into the gain table and checks that rows 1 to 5 read and write single
 * bytes at fixed offsets. A refused row or level must throw and leave the whole buffer as it was.
 */
#include "gain/gain_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Each byte holds its own offset, so a level read from the wrong place shows.
gain::TGainTable NumberedTable() {
  gain::TGainTable table;
  std::vector<std::uint8_t> file(100);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i);
  EXPECT_TRUE(table.Load(file));
  return table;
}

TEST(GainTable, LevelsLiveAtTheirOffsets) {
  const int offsets[] = {13, 25, 49, 73, 78};
  gain::TGainTable table = NumberedTable();
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(table.GetLevel(row), offsets[row - 1]);

  const std::vector<std::uint8_t> before = table.Buffer().Snapshot();
  // Row 4 is byte 73 and 8 is the highest level taken, as 9 is refused below. Comparing whole
  // snapshots also catches a write that touches a neighbouring byte.
  table.SetLevel(4, 8);
  std::vector<std::uint8_t> expected = before;
  expected[73] = 8;
  EXPECT_EQ(table.Buffer().Snapshot(), expected);
}

TEST(GainTable, RefusesRowsAndLevelsOutsideTheTable) {
  gain::TGainTable table = NumberedTable();
  const std::vector<std::uint8_t> before = table.Buffer().Snapshot();
  EXPECT_THROW(table.SetLevel(1, 9), std::out_of_range);
  EXPECT_THROW(table.SetLevel(1, -1), std::out_of_range);
  EXPECT_THROW(table.SetLevel(0, 1), std::out_of_range);
  EXPECT_THROW(table.SetLevel(6, 1), std::out_of_range);
  EXPECT_THROW(table.GetLevel(6), std::out_of_range);
  EXPECT_EQ(table.Buffer().Snapshot(), before);
}

}  // namespace
