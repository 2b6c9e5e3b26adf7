/*
 * Checks how a menu file's bytes become a table of records and a tree of entries, and how the
 * table goes back into the buffer on a save. Load fills the buffer, the records and the tree
 * together, or changes none of them. A rename alters the record and its entry's label, but the
 * buffer keeps the old bytes until StoreRecords runs. The expected files are built from record
 * shapes, with the bytes after each name's zero set to zero, because a save clears them.
 */
#include "menu/menu_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "tests/menu/menu_files.h"

namespace {

using menu::TMenuFile;
using menu_testing::Bytes;
using menu_testing::Header;
using menu_testing::MenuFileBytes;
using menu_testing::RecordShape;
using menu_testing::Render;
using menu_testing::WithZeroTails;

// Changes the object it is given: the records are written into the buffer first, then the bytes of
// the file's length are copied out. A test that wants the buffer as loaded must read it before
// this call.
Bytes Stored(TMenuFile& menu_file) {
  menu_file.StoreRecords();
  return Bytes(menu_file.Buffer().Contents().begin(), menu_file.Buffer().Contents().end());
}

// The tree is written as Render gives it, with commas between siblings and brackets around
// children: "A[B,C],D" puts B and C under A.
struct ShapeCase {
  const char* what;
  std::vector<RecordShape> records;
  Bytes trailing;
  std::string tree;
  std::size_t count;
  Bytes stored = {};  // what StoreRecords gives, when not the file with zeroed name tails
};

TEST(MenuFile, LoadBuildsTheTreeAndStoreGivesTheFileBack) {
  // Half a record: six bytes before the name, then five of the 16 name bytes. The second byte,
  // 0xFF, puts it at the top level. A save clears the bytes after the name's zero, but only up to
  // the end of the file, which stays 11 bytes past the last whole record.
  const Bytes partial_top = {0x99, 0xFF, 1, 2, 3, 4, 'Z', 0, 5, 6, 7};
  const Bytes partial_top_stored = {0x99, 0xFF, 1, 2, 3, 4, 'Z', 0, 0, 0, 0};
  // One byte short of a whole 22-byte record. Its second byte is 0, so it goes under record 0.
  Bytes partial_child = {0x99, 0x00, 1, 2, 3, 4, 'Q', 'R'};
  partial_child.resize(21, 0);

  // In the third case D stands at position 3 with code 2, so it goes under C; G has code 3 and
  // goes under D. In the fourth, C stands at position 2 with code 2, its own position, and so
  // stays at the top level.
  const ShapeCase cases[] = {
      {"whole records, top level in file order",
       {{255, "A", 0xEE}, {255, "B"}, {255, "C", 0x01}},
       {},
       "A,B,C",
       3},
      {"codes 0 and 1 both mean record 0",
       {{255, "A"}, {0, "B", 0xEE}, {1, "C"}, {255, "D"}},
       {},
       "A[B,C],D",
       4},
      {"codes 2 to 254 name an earlier position; children in file order",
       {{255, "A"}, {255, "B"}, {255, "C"}, {2, "D"}, {0, "E"}, {2, "F"}, {3, "G"}},
       {},
       "A[E],B,C[D[G],F]",
       7},
      {"own and later positions go to the top level",
       {{255, "A"}, {1, "B"}, {2, "C"}, {5, "D"}, {254, "E"}, {255, "F"}},
       {},
       "A[B],C,D,E,F",
       6},
      {"record 0 is top level whatever its code", {{0, "A"}, {0, "B"}}, {}, "A[B]", 2},
      {"record 0 with code 1 is top level too", {{1, "A"}, {1, "B"}}, {}, "A[B]", 2},
      {"no entry goes under the record at position 1",
       {{255, "A"}, {255, "B"}, {1, "C"}},
       {},
       "A[C],B",
       3},
      {"a 16-byte name fills the field", {{255, "ABCDEFGHIJKLMNOP"}}, {}, "ABCDEFGHIJKLMNOP", 1},
      {"1 trailing byte is kept", {{255, "A"}, {255, "B"}}, {0x77}, "A,B", 2},
      {"10 trailing bytes are kept", {{255, "A"}, {255, "B", 0xEE}}, Bytes(10, 0x77), "A,B", 2},
      {"11 trailing bytes make one more record",
       {{255, "A"}, {255, "B"}},
       partial_top,
       "A,B,Z",
       3,
       MenuFileBytes({{255, "A"}, {255, "B"}}, partial_top_stored)},
      {"21 trailing bytes make one more record", {{255, "A"}}, partial_child, "A[QR]", 2},
      {"exactly the header: one entry with an empty name", {}, {}, "", 1},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file = MenuFileBytes(c.records, c.trailing);
    TMenuFile menu_file;
    ASSERT_TRUE(menu_file.Load(file));
    EXPECT_EQ(Render(menu_file.TopLevel()), c.tree);
    EXPECT_EQ(menu_file.RecordCount(), c.count);
    EXPECT_EQ(Bytes(menu_file.Header().begin(), menu_file.Header().end()), Header());
    for (std::size_t k = 0; k < menu_file.RecordCount(); ++k) {
      const menu::TMenuRecord& record = menu_file.Records()[k];
      EXPECT_EQ(record.Position, static_cast<std::int32_t>(k));
      ASSERT_NE(record.Entry, nullptr);
      EXPECT_EQ(record.Entry->Record, k);
      EXPECT_EQ(record.Entry->Label, record.Name());
    }
    // Saving comes last, since it rewrites the buffer. Tails given as 0xEE come back as zeros,
    // while trailing bytes too few for a record come back unchanged.
    EXPECT_EQ(Stored(menu_file),
              c.stored.empty() ? WithZeroTails(c.records, c.trailing) : c.stored);
  }
}

TEST(MenuFile, FindEntryAnswersForPlacedRecordsOnly) {
  TMenuFile menu_file;
  EXPECT_EQ(menu_file.FindEntry(0), nullptr);
  ASSERT_TRUE(menu_file.Load(MenuFileBytes({{255, "A"}, {0, "B"}, {255, "C"}})));
  for (std::int32_t k = 0; k < 3; ++k) {
    ASSERT_NE(menu_file.FindEntry(k), nullptr);
    EXPECT_EQ(menu_file.FindEntry(k)->Record, static_cast<std::size_t>(k));
  }
  EXPECT_EQ(menu_file.FindEntry(3), nullptr);
  EXPECT_EQ(menu_file.FindEntry(-1), nullptr);

  // Emptying the tree keeps the table, so a later save still writes the file.
  menu_file.ClearTree();
  EXPECT_TRUE(menu_file.TopLevel().empty());
  EXPECT_EQ(menu_file.FindEntry(0), nullptr);
  EXPECT_EQ(menu_file.RecordCount(), 3u);
  EXPECT_TRUE(menu_file.RenameRecord(2, "X"));
  EXPECT_EQ(Stored(menu_file), MenuFileBytes({{255, "A"}, {0, "B"}, {255, "X"}}));
}

TEST(MenuFile, RefusedFileChangesNothing) {
  const std::vector<RecordShape> records = {{255, "Main"}, {0, "Sub", 0xEE}};
  const Bytes file = MenuFileBytes(records, {0x77});
  TMenuFile menu_file;
  ASSERT_TRUE(menu_file.Load(file));
  // This rename is not yet in the buffer, so the refused loads below must keep both the old bytes
  // and the unsaved name.
  ASSERT_TRUE(menu_file.RenameRecord(1, "Renamed"));
  const std::vector<std::uint8_t> data_before = menu_file.Buffer().Snapshot();

  for (const Bytes& refused : {Bytes{}, Bytes(9, 0x11), Bytes(menu::kMenuCapacity + 1, 0x11)}) {
    SCOPED_TRACE(refused.size());
    EXPECT_FALSE(menu_file.Load(refused));
    EXPECT_EQ(menu_file.Buffer().Length(), file.size());
    EXPECT_EQ(menu_file.Buffer().Snapshot(), data_before);
    EXPECT_EQ(Bytes(menu_file.Header().begin(), menu_file.Header().end()), Header());
    EXPECT_EQ(Render(menu_file.TopLevel()), "Main[Renamed]");
  }
  EXPECT_EQ(Stored(menu_file), MenuFileBytes({{255, "Main"}, {0, "Renamed"}}, {0x77}));
}

// A record past the end of the data read takes what the buffer holds there: bytes of an
// earlier, longer file. They never reach a saved file, which holds Length bytes.
TEST(MenuFile, RecordPastTheDataTakesTheBufferAsItStands) {
  TMenuFile menu_file;
  ASSERT_TRUE(menu_file.Load(MenuFileBytes({{255, "Earlier"}, {255, "Second"}})));
  const Bytes header_only = Bytes(10, 0x33);
  // Even a bare header counts as one record. Its bytes start at offset 10, past the new length,
  // where the first file's "Earlier" still stands, so a load that cleared the rest of the buffer
  // would fail here.
  ASSERT_TRUE(menu_file.Load(header_only));
  EXPECT_EQ(Render(menu_file.TopLevel()), "Earlier");
  EXPECT_EQ(Stored(menu_file), header_only);
}

TEST(MenuFile, RenameKeepsAtMostFifteenCharacters) {
  struct RenameCase {
    const char* what;
    std::string name;
    std::string text;
    bool accepted;
    Bytes field;  // the name field as saved
  };
  // Pads to the full 16 bytes, so "Ab" over "Settings" must leave 14 zeros and nothing of the old
  // name.
  const auto field = [](std::string name) {
    Bytes bytes(name.begin(), name.end());
    bytes.resize(menu::kNameFieldSize, 0);
    return bytes;
  };
  const RenameCase cases[] = {
      {"15 characters", "Old", "ABCDEFGHIJKLMNO", true, field("ABCDEFGHIJKLMNO")},
      {"16 characters", "Old", "ABCDEFGHIJKLMNOP", false, field("Old")},
      {"empty", "Messages", "", true, field("")},
      {"8 to 2 characters", "Settings", "Ab", true, field("Ab")},
      {"codes up to 255", "Old", "\x01\xE9\xFF", true, field("\x01\xE9\xFF")},
  };
  for (const RenameCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RecordShape> records = {{255, "First"}, {255, c.name, 0xEE}};
    const Bytes file = MenuFileBytes(records);
    TMenuFile menu_file;
    ASSERT_TRUE(menu_file.Load(file));
    EXPECT_EQ(menu_file.RenameRecord(1, c.text), c.accepted);
    EXPECT_EQ(menu_file.Records()[1].Entry->Label, c.accepted ? c.text : c.name);
    EXPECT_EQ(menu_file.Records()[1].Name(), c.accepted ? c.text : c.name);
    // Renaming leaves the buffer alone until the next save.
    EXPECT_EQ(Bytes(menu_file.Buffer().Contents().begin(), menu_file.Buffer().Contents().end()),
              file);

    Bytes expected = WithZeroTails(records);
    // Skips the 10-byte header and record 0's 22 bytes to reach the name field of record 1.
    std::copy(c.field.begin(), c.field.end(), expected.begin() + 10 + 22 + menu::kNameByte);
    EXPECT_EQ(Stored(menu_file), expected);
  }
}

// The buffer is the only limit: a file that fills it holds 4545 records, the last ending at the
// buffer's last byte.
TEST(MenuFile, FileFillingTheBufferLoadsEveryRecord) {
  std::vector<RecordShape> records;
  // Codes repeat every 200 records, so from position 200 on each names an earlier record.
  // Positions 2 to 199 carry their own number and stay at the top level.
  for (int k = 0; k < 4545; ++k) {
    records.push_back({static_cast<std::uint8_t>(k == 0 ? 255 : k % 200),
                       "Entry" + std::to_string(k), static_cast<std::uint8_t>(k % 7)});
  }
  const Bytes file = MenuFileBytes(records);
  // 10 + 4545 * 22 = 100000, so no byte is left over.
  ASSERT_EQ(file.size(), menu::kMenuCapacity);
  TMenuFile menu_file;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(menu_file.Load(file));
  const auto took = std::chrono::steady_clock::now() - start;
  std::cout << "Loading 4545 records took "
            << std::chrono::duration_cast<std::chrono::microseconds>(took).count() << " us\n";
  EXPECT_EQ(menu_file.RecordCount(), 4545u);
  EXPECT_EQ(menu_file.Records().back().Entry->Label, "Entry4544");
  EXPECT_EQ(Stored(menu_file), WithZeroTails(records));
}

// Both fronts show these texts: the window after "Could not read PATH: ", the tool likewise.
TEST(MenuFile, RefusalsSayWhy) {
  TMenuFile menu_file;
  EXPECT_EQ(menu_file.LoadRefusal(9), "it is 9 bytes, too short to hold the 10-byte header");
  EXPECT_EQ(menu_file.LoadRefusal(0), "it is 0 bytes, too short to hold the 10-byte header");
  EXPECT_EQ(menu_file.LoadRefusal(menu::kMenuCapacity + 1),
            "it is 100001 bytes; a menu file holds at most 100000 bytes");
  // The shortest and longest lengths taken: an empty refusal text must go with a load that
  // succeeds.
  for (const std::size_t taken : {std::size_t{10}, menu::kMenuCapacity}) {
    EXPECT_EQ(menu_file.LoadRefusal(taken), "") << taken;
    EXPECT_TRUE(menu_file.Load(Bytes(taken, 0x20))) << taken;
  }
  EXPECT_EQ(TMenuFile::RenameRefusal("ABCDEFGHIJKLMNOP"), "Max Length is 15");
  EXPECT_EQ(TMenuFile::RenameRefusal("ABCDEFGHIJKLMNO"), "");
  EXPECT_FALSE(menu_file.RenameRecord(0, "ABCDEFGHIJKLMNOP"));
}

}  // namespace
