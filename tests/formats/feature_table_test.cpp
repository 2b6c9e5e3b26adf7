#include "features/feature_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "formats/document.h"
#include "formats/kinds.h"

namespace {

using features::FeatureBuffer;
using features::FeatureFrame;
using features::FeatureFrames;
using features::FeatureKind;
using features::FeatureRow;
using features::FeatureTable;

const FeatureRow& Row(const std::string& control) {
  for (const FeatureRow& row : FeatureTable()) {
    if (row.control == control) return row;
  }
  throw std::invalid_argument("no row " + control);
}

TEST(FeatureTable, EveryBitHasOneControlButTheRadioPair) {
  std::set<std::string> names;
  std::set<std::int32_t> bytes;
  std::map<std::pair<std::int32_t, int>, std::set<std::string>> owners;
  int radios = 0;
  for (const FeatureRow& row : FeatureTable()) {
    names.insert(row.control);
    bytes.insert(row.byte);
    if (row.kind == FeatureKind::Radio) ++radios;
    ASSERT_GT(row.bits.size(), 0u) << row.control;
    for (int bit : row.bits) {
      ASSERT_GE(bit, 0);
      ASSERT_LE(bit, 7);
      owners[{row.byte, bit}].insert(row.control);
    }
  }
  EXPECT_EQ(names.size(), FeatureTable().size());  // every control named once
  EXPECT_EQ(radios, 2);
  // Only the radio pair shares a bit.
  for (const auto& [bit, controls] : owners) {
    if (controls.size() > 1) {
      EXPECT_EQ(controls, (std::set<std::string>{"RadioButton1", "RadioButton2"}));
    }
  }
}

TEST(FeatureTable, ExceptionsAreTheOnesDocumented) {
  for (const FeatureRow& row : FeatureTable()) {
    const std::string name = row.control;
    EXPECT_EQ(row.kind == FeatureKind::Inverted, name == "CheckBox61") << name;
    EXPECT_EQ(row.kind == FeatureKind::Radio, name.starts_with("RadioButton")) << name;
    EXPECT_EQ(row.window_child, name == "CheckBox57" || name == "CheckBox59") << name;
    EXPECT_EQ(row.bits.size() > 1, name == "CheckBox45") << name;
  }
  const FeatureRow& engineering = Row("CheckBox45");
  EXPECT_EQ(std::vector<int>(engineering.bits.begin(), engineering.bits.end()),
            (std::vector<int>{4, 5, 7}));
  EXPECT_EQ(engineering.bits.Shown(), 4);
  EXPECT_EQ(engineering.byte, 68);
  EXPECT_FALSE(Row("RadioButton1").radio_value);
  EXPECT_TRUE(Row("RadioButton2").radio_value);
  EXPECT_STREQ(Row("CheckBox50").caption, "Display \"No Service\" if network not found");
}

TEST(FeatureTable, FramesFillTheirColumnsAndControlsStandOneUnderAnother) {
  EXPECT_EQ(FeatureFrames().size(), 13u);
  std::set<std::string> captions;
  std::map<int, std::set<int>> orders;  // column: the positions taken in it
  for (const FeatureFrame& frame : FeatureFrames()) {
    captions.insert(frame.caption);
    ASSERT_GE(frame.column, 0) << frame.caption;
    ASSERT_LT(frame.column, features::kFeatureColumns) << frame.caption;
    EXPECT_TRUE(orders[frame.column].insert(frame.order).second) << frame.caption;
  }
  EXPECT_EQ(captions.size(), 13u);
  // Every column is used, and its frames are numbered from the top without a gap.
  EXPECT_EQ(orders.size(), std::size_t{features::kFeatureColumns});
  for (const auto& [column, taken] : orders) {
    EXPECT_EQ(*taken.begin(), 0) << column;
    EXPECT_EQ(*taken.rbegin(), static_cast<int>(taken.size()) - 1) << column;
  }

  // Each frame lists its controls top to bottom, 16 apart; no frame stays empty.
  std::map<std::string, int> next_top;
  for (const FeatureRow& row : FeatureTable()) {
    ASSERT_TRUE(captions.count(row.frame)) << row.control << " in " << row.frame;
    int& top = next_top.try_emplace(row.frame, 16).first->second;
    EXPECT_EQ(row.top, top) << row.control;
    top += 16;
  }
  EXPECT_EQ(next_top.size(), 13u);
  // The two boxes once drawn over "Miscellaneous" stand in it between their neighbours.
  EXPECT_STREQ(Row("CheckBox57").frame, "Miscellaneous");
  EXPECT_STREQ(Row("CheckBox59").frame, "Miscellaneous");
  EXPECT_LT(Row("CheckBox52").top, Row("CheckBox57").top);
  EXPECT_LT(Row("CheckBox59").top, Row("CheckBox60").top);
}

TEST(FeatureTable, ControlStateFollowsTheKindOfControl) {
  struct Case {
    const char* control;
    bool bit;
    bool shown;
  };
  const Case cases[] = {
      {"CheckBox12", true, true},   {"CheckBox12", false, false},   {"CheckBox61", true, false},
      {"CheckBox61", false, true},  {"RadioButton1", false, true},  {"RadioButton1", true, false},
      {"RadioButton2", true, true}, {"RadioButton2", false, false},
  };
  for (const Case& c : cases) {
    const FeatureRow& row = Row(c.control);
    formats::Document document(formats::FeatureBits());
    document.SetBit(static_cast<std::size_t>(row.byte), row.bits.Shown(), c.bit);
    EXPECT_EQ(features::ControlState(row, document.Buffer()), c.shown)
        << c.control << " bit " << c.bit;
  }
}

TEST(FeatureTable, ApplyingAStateWritesTheRowsBitsOnly) {
  struct Case {
    const char* control;
    std::uint8_t before;
    bool checked;
    std::uint8_t after;
  };
  const Case cases[] = {
      {"CheckBox45", 0x10, false, 0x00},  // Engineering Menu: bits 4, 5 and 7 together
      {"CheckBox45", 0x00, true, 0xB0},    {"CheckBox45", 0x4F, true, 0xFF},
      {"CheckBox61", 0xFF, true, 0xFB},  // inverted: checking clears bit 2
      {"CheckBox61", 0x00, false, 0x04},   {"RadioButton1", 0xFF, true, 0xBF},
      {"RadioButton2", 0x00, true, 0x40},  {"RadioButton1", 0x40, false, 0x40},  // deselected
      {"RadioButton2", 0x40, false, 0x40},
  };
  for (const Case& c : cases) {
    const FeatureRow& row = Row(c.control);
    seemio::TFileBuffer buffer(FeatureBuffer::kCapacity);
    buffer.Put(row.byte, c.before);
    features::ApplyControlState(row, buffer, c.checked);
    EXPECT_EQ(buffer.At(row.byte), c.after) << c.control << " " << int(c.before);
    buffer.Put(row.byte, 0);
    EXPECT_EQ(buffer.Snapshot(), std::vector<std::uint8_t>(1024, 0)) << c.control;
  }
}

}  // namespace
