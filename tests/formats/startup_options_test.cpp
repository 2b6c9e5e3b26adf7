#include "display/startup_options.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using display::OptionIsOn;
using display::SetOption;
using Bytes = std::vector<std::uint8_t>;

// A buffer whose every byte differs from its neighbours and from 1, so a stray write shows.
seemio::TFileBuffer PatternedBuffer() {
  seemio::TFileBuffer buffer(display::kStartupOptionsCapacity);
  Bytes file(buffer.Capacity());
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(3 + i % 250);
  buffer.Assign(file);
  return buffer;
}

TEST(StartupOptionTable, EachRowWritesItsOwnByteAndNothingElse) {
  const struct {
    std::size_t row;
    std::size_t offset;
    std::uint8_t clear_value;
  } rows[] = {{0, 35, 0}, {1, 39, 2}, {2, 128, 0}, {3, 448, 0}, {4, 42, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    seemio::TFileBuffer buffer = PatternedBuffer();
    Bytes expected = buffer.Snapshot();
    EXPECT_FALSE(OptionIsOn(buffer, r.row));
    SetOption(buffer, r.row, true);
    expected[r.offset] = 1;
    EXPECT_EQ(buffer.Snapshot(), expected);
    EXPECT_TRUE(OptionIsOn(buffer, r.row));
    SetOption(buffer, r.row, false);
    expected[r.offset] = r.clear_value;
    EXPECT_EQ(buffer.Snapshot(), expected);
    EXPECT_FALSE(OptionIsOn(buffer, r.row));
  }
}

TEST(StartupOptionTable, OnExactlyWhenTheByteIsOne) {
  seemio::TFileBuffer buffer(display::kStartupOptionsCapacity);
  const struct {
    std::uint8_t value;
    bool on;
  } cases[] = {{0, false}, {1, true}, {2, false}, {5, false}, {0xFF, false}};
  for (const auto& c : cases) {
    buffer.Put(39, c.value);
    EXPECT_EQ(OptionIsOn(buffer, display::kCustomLcdTextRow), c.on) << int(c.value);
  }
}

TEST(StartupOptionTable, OffsetsBeyondTheFileUseTheBufferAndNeverReachTheContents) {
  seemio::TFileBuffer buffer(display::kStartupOptionsCapacity);
  Bytes longer(500, 0);
  longer[448] = 1;
  buffer.Assign(longer);
  buffer.Assign(Bytes(100, 7));        // a shorter file read afterwards
  EXPECT_TRUE(OptionIsOn(buffer, 3));  // the byte of the longer file
  SetOption(buffer, 3, false);
  EXPECT_EQ(buffer.At(448), 0);
  EXPECT_EQ(Bytes(buffer.Contents().begin(), buffer.Contents().end()), Bytes(100, 7));
}

TEST(StartupOptionTable, RowPastTheTableIsRefused) {
  seemio::TFileBuffer buffer(display::kStartupOptionsCapacity);
  EXPECT_THROW(OptionIsOn(buffer, 5), std::out_of_range);
  EXPECT_THROW(SetOption(buffer, 5, true), std::out_of_range);
}

TEST(StartupOptionTable, SwitchingTheCustomLcdTextOnWritesByte39AsTicked) {
  constexpr display::BytePatch on = display::CustomLcdTextOn();
  EXPECT_EQ(on.offset, 39u);
  EXPECT_EQ(on.value, 1);
  seemio::TFileBuffer buffer = PatternedBuffer();
  const Bytes before = buffer.Snapshot();
  buffer.Put(on.offset, on.value);
  EXPECT_TRUE(OptionIsOn(buffer, display::kCustomLcdTextRow));
  Bytes expected = before;
  expected[39] = 1;
  EXPECT_EQ(buffer.Snapshot(), expected);
}

}  // namespace
