/*
 * Checks how the menu tree format words the differences between two versions of a file. A 76-byte
 * file of three records is built once, and each case edits its own copy and compares the resulting
 * rows. A changed name gives one row for its entry, other changed bytes a row per bit, and a new
 * size a length row.
 */
#include "formats/kinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 22-byte record: byte 1 the parent code, 6 to 21 the name with its zero.
void AddRecord(Bytes& file, std::uint8_t parent, const std::string& name) {
  Bytes record(22, 0);
  record[0] = 0x11;
  record[1] = parent;
  std::copy(name.begin(), name.end(), record.begin() + 6);
  file.insert(file.end(), record.begin(), record.end());
}

// Zeros all 16 bytes first, so nothing of a longer old name stays behind the new one. A name over
// 16 bytes would run into the next record.
void Rename(Bytes& file, std::size_t record, const std::string& name) {
  const auto field = file.begin() + static_cast<std::ptrdiff_t>(10 + record * 22 + 6);
  std::fill(field, field + 16, 0);
  std::copy(name.begin(), name.end(), field);
}

TEST(MenuChanges, ListsNamesByEntryThenOtherBytesThenLength) {
  const struct {
    const char* name;
    std::function<void(Bytes&)> edit;
    std::vector<std::string> rows;
  } cases[] = {
      {"a name", [](Bytes& b) { Rename(b, 1, "Fun"); }, {"menu entry 1: Games \u2192 Fun"}},
      {"8-bit codes as UTF-8, entries in file order",
       [](Bytes& b) {
         // Record 2 is edited before record 0, yet the rows must come in file order.
         Rename(b, 2, "R\xE9glages");
         Rename(b, 0, "Start");
       },
       {"menu entry 0: Main \u2192 Start", "menu entry 2: Settings \u2192 R\u00E9glages"}},
      {"a byte after the name's zero, which the name does not show",
       [](Bytes& b) { b[10 + 6 + 10] = 1; },
       {"byte 0x1A, bit 0: 0 \u2192 1"}},
      {"the header and a record's other bytes",
       [](Bytes& b) {
         b[3] = 0x04;
         // 10 + 22 + 2 is 34 (0x22), byte 2 of record 1, outside its name.
         b[10 + 22 + 2] = 0x80;
       },
       {"byte 0x03, bit 2: 0 \u2192 1", "byte 0x22, bit 7: 0 \u2192 1"}},
      {"a record more", [](Bytes& b) { AddRecord(b, 255, "Tools"); }, {"length: 76 \u2192 98"}},
  };
  Bytes before(10, 0);
  AddRecord(before, 255, "Main");
  AddRecord(before, 0, "Games");
  AddRecord(before, 255, "Settings");
  for (const auto& c : cases) {
    Bytes after = before;
    c.edit(after);
    EXPECT_EQ(seemio::ChangeTexts(formats::MenuTree().Differences(before, after)), c.rows)
        << c.name;
  }
  Bytes after = before;
  Rename(after, 1, "Fun");
  const auto rows = formats::MenuTree().Differences(before, after);
  ASSERT_EQ(rows.size(), 1u);
  // The row points at byte 38, where record 1's name field starts.
  EXPECT_EQ(rows[0].offset, 10u + 22 + 6);
}

TEST(MenuChanges, FileTooShortForTheHeaderStillComparesBytes) {
  const Bytes before = {1, 2, 3};
  const Bytes after = {1, 2};
  EXPECT_EQ(seemio::ChangeTexts(formats::MenuTree().Differences(before, after)),
            std::vector<std::string>{"length: 3 \u2192 2"});
}

}  // namespace
