/*
 * Checks the declared feature table, first as data and then by its effect on bytes. The early
 * tests walk the rows to prove that names, keys, bits and frame positions agree with one another.
 * The later ones take a row by control name, put a known value in its byte, and look at what a
 * document shows or what applying a state writes. The expected names and counts are written out
 * here, so adding, moving or renaming a control means changing these tests too.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/document.h"
#include "formats/kinds.h"

namespace {

using formats::ControlKind;
using formats::Field;
using formats::FieldGroup;

const std::vector<Field>& Declared() { return formats::FeatureBits().Description().fields; }

// Scans the rows in declared order and returns the first match. An unknown name throws, so a
// misspelt control fails its test instead of yielding some other row.
const Field& Row(const std::string& control) {
  for (const Field& field : Declared()) {
    if (field.control == control) return field;
  }
  throw std::invalid_argument("no row " + control);
}

TEST(FeatureTable, EveryBitHasOneControlButTheRadioPair) {
  std::set<std::string> names;
  std::set<std::string> keys;
  // Maps an offset and bit number to the controls that use it. The controls form a set, so a row
  // listing the same bit twice would still count as one owner.
  std::map<std::pair<std::size_t, int>, std::set<std::string>> owners;
  int radios = 0;
  for (const Field& field : Declared()) {
    names.insert(field.control);
    keys.insert(field.key);
    if (field.control_kind == ControlKind::kRadio) ++radios;
    // An empty bit list would pass the loop below without a single check.
    ASSERT_GT(field.bits.size(), 0u) << field.control;
    for (int bit : field.bits) {
      ASSERT_GE(bit, 0);
      ASSERT_LE(bit, 7);
      owners[{field.offset, bit}].insert(field.control);
    }
  }
  EXPECT_EQ(Declared().size(), 63u);
  // A set drops duplicates, so equal sizes mean that no name, and on the next line no key, occurs
  // twice.
  EXPECT_EQ(names.size(), Declared().size());  // every control named once
  EXPECT_EQ(keys.size(), Declared().size());
  EXPECT_EQ(radios, 2);
  // Only the radio pair shares a bit.
  for (const auto& [bit, controls] : owners) {
    if (controls.size() > 1) {
      EXPECT_EQ(controls, (std::set<std::string>{"RadioButton1", "RadioButton2"}));
    }
  }
}

TEST(FeatureTable, ExceptionsAreTheOnesDocumented) {
  for (const Field& field : Declared()) {
    const std::string& name = field.control;
    // An on value of 0 inverts a check box: a set bit shows it unchecked. The comparison runs both
    // ways, so a second inverted box fails here as well.
    EXPECT_EQ(field.on_value == 0 && field.control_kind == ControlKind::kCheckBox,
              name == "CheckBox61")
        << name;
    EXPECT_EQ(field.control_kind == ControlKind::kRadio, name.starts_with("RadioButton")) << name;
    EXPECT_EQ(field.type == formats::FieldType::kChoice, name.starts_with("RadioButton")) << name;
    EXPECT_EQ(field.bits.size() > 1, name == "CheckBox45") << name;
  }
  const Field& engineering = Row("CheckBox45");
  // Together these bits form the mask 0x10 + 0x20 + 0x80 = 0xB0.
  EXPECT_EQ(engineering.bits, (std::vector<int>{4, 5, 7}));
  EXPECT_EQ(engineering.offset, 68u);
  EXPECT_EQ(engineering.key, "engineering-menu");
  EXPECT_EQ(Row("RadioButton1").on_value, 0);
  EXPECT_EQ(Row("RadioButton2").on_value, 1);
  EXPECT_EQ(Row("CheckBox50").label, "Display \"No Service\" if network not found");
}

TEST(FeatureTable, FramesFillTheirColumnsAndControlsStandOneUnderAnother) {
  const std::vector<FieldGroup>& frames = formats::FeatureBits().Description().groups;
  EXPECT_EQ(frames.size(), 13u);
  std::set<std::string> captions;
  std::map<int, std::set<int>> rows;  // column: the positions taken in it
  for (const FieldGroup& frame : frames) {
    captions.insert(frame.caption);
    ASSERT_GE(frame.column, 0) << frame.caption;
    ASSERT_LT(frame.column, 3) << frame.caption;
    // The insertion reports false when another frame already holds this row of the column.
    EXPECT_TRUE(rows[frame.column].insert(frame.row).second) << frame.caption;
  }
  EXPECT_EQ(captions.size(), 13u);
  // Every column is used, and its frames are numbered from the top without a gap.
  EXPECT_EQ(rows.size(), 3u);
  for (const auto& [column, taken] : rows) {
    // The positions are distinct, so a lowest of 0 and a highest of size - 1 leave no gap: three
    // frames can only be 0, 1 and 2.
    EXPECT_EQ(*taken.begin(), 0) << column;
    EXPECT_EQ(*taken.rbegin(), static_cast<int>(taken.size()) - 1) << column;
  }

  // Each frame lists its controls top to bottom, numbered from 1; no frame stays empty.
  std::map<std::string, int> next_top;
  for (const Field& field : Declared()) {
    ASSERT_TRUE(captions.count(field.group)) << field.control << " in " << field.group;
    // Starts at 1 when a group first appears and otherwise yields its running count. It must stay
    // a reference, because the increment below has to reach the map.
    int& top = next_top.try_emplace(field.group, 1).first->second;
    EXPECT_EQ(field.order, top) << field.control;
    top += 1;
  }
  // Each group was found among the 13 captions, so 13 groups here mean that each frame has a
  // control.
  EXPECT_EQ(next_top.size(), 13u);
  // The two boxes once drawn over "Miscellaneous" stand in it between their neighbours.
  EXPECT_EQ(Row("CheckBox57").group, "Miscellaneous");
  EXPECT_EQ(Row("CheckBox59").group, "Miscellaneous");
  EXPECT_LT(Row("CheckBox52").order, Row("CheckBox57").order);
  EXPECT_LT(Row("CheckBox59").order, Row("CheckBox60").order);

  // The editor's order: down each column frame by frame, each frame top to bottom.
  const formats::Document document(formats::FeatureBits());
  const std::vector<Field> screen = document.Fields();
  // Stops the test before the fixed indexes below could run past the end.
  ASSERT_EQ(screen.size(), Declared().size());
  EXPECT_EQ(screen.front().control, "CheckBox2");  // Phone Status, column 0, first
  EXPECT_EQ(screen[7].group, "Message");           // below Phone Status's seven
  EXPECT_EQ(screen.back().control, "CheckBox61");  // Miscellaneous, column 2, last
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
    const Field& row = Row(c.control);
    formats::Document document(formats::FeatureBits());
    // Setting the first bit is enough, as the controls in these cases have one bit each.
    document.SetBit(row.offset, row.bits.front(), c.bit);
    EXPECT_EQ(document.Get(row), formats::Value(c.shown)) << c.control << " bit " << c.bit;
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
      {"RadioButton2", 0x00, true, 0x40},  {"RadioButton1", 0x40, false, 0x40},  // refused
      {"RadioButton2", 0x40, false, 0x40},
  };
  for (const Case& c : cases) {
    const Field& row = Row(c.control);
    seemio::TFileBuffer buffer(formats::kFeatureCapacity);
    buffer.Assign(std::vector<std::uint8_t>(128, 0));
    // The starting value has bits outside the row's own, which must survive: 0x4F with 0xB0 added
    // gives 0xFF, and 0xFF without bit 6 gives 0xBF.
    buffer.Put(row.offset, c.before);
    const std::string refusal = formats::FeatureBits().Apply(row, c.checked, buffer);
    // Only selecting a radio button can be asked; its partner clears it.
    EXPECT_EQ(refusal.empty(), c.checked || row.control_kind != ControlKind::kRadio) << refusal;
    EXPECT_EQ(buffer.At(row.offset), c.after) << c.control << " " << int(c.before);
    // With the row's own byte zeroed again, a stray write anywhere else in the buffer is the only
    // thing that could break the comparison.
    buffer.Put(row.offset, 0);
    EXPECT_EQ(buffer.Snapshot(), std::vector<std::uint8_t>(1024, 0)) << c.control;
  }
}

}  // namespace
