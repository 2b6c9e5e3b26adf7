#include <gtest/gtest.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formats/document.h"
#include "formats/kinds.h"

namespace {

using formats::Document;
using Bytes = std::vector<std::uint8_t>;

// Each byte holds its own offset, so a level read from the wrong place shows.
Document NumberedTable() {
  Document document(formats::GainTable());
  Bytes file(100);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i);
  document.Load(file);
  return document;
}

formats::Field Row(const Document& document, const std::string& key) {
  const std::optional<formats::Field> field = document.Find(key);
  if (!field) throw std::invalid_argument("no gain row " + key);
  return *field;
}

// Levels are read as stored, also above 8; setting one changes its own byte alone.
TEST(GainTable, LevelsLiveAtTheirOffsets) {
  const struct {
    const char* key;
    std::int64_t offset;
  } rows[] = {{"earpiece-volume", 13},
              {"inner-keypad-volume", 25},
              {"speakerphone-volume", 49},
              {"ringtone-video-volume", 73},
              {"system-tone-volume", 78}};
  Document document = NumberedTable();
  ASSERT_EQ(document.Fields().size(), std::size(rows));
  for (const auto& row : rows) {
    EXPECT_EQ(document.Get(Row(document, row.key)), formats::Value(row.offset)) << row.key;
  }

  const Bytes before = document.Buffer().Snapshot();
  EXPECT_EQ(document.Set(Row(document, "ringtone-video-volume"), std::int64_t{8}), "");
  Bytes expected = before;
  expected[73] = 8;
  EXPECT_EQ(document.Buffer().Snapshot(), expected);
}

TEST(GainTable, RefusesRowsAndLevelsOutsideTheTable) {
  Document document = NumberedTable();
  const Bytes before = document.Buffer().Snapshot();
  const formats::Field earpiece = Row(document, "earpiece-volume");
  EXPECT_EQ(document.Set(earpiece, std::int64_t{9}), "runs from 0 to 8");
  EXPECT_EQ(document.Set(earpiece, std::int64_t{-1}), "runs from 0 to 8");
  // Rows 1 to 5 are TrackBar1 to TrackBar5; there is no row before or after them.
  EXPECT_TRUE(document.Find("TrackBar1"));
  EXPECT_TRUE(document.Find("TrackBar5"));
  EXPECT_FALSE(document.Find("TrackBar0"));
  EXPECT_FALSE(document.Find("TrackBar6"));
  EXPECT_EQ(document.Buffer().Snapshot(), before);
}

}  // namespace
