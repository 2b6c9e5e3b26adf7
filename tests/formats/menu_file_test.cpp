#include "formats/menu_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/document.h"
#include "formats/kinds.h"
#include "seemio/codes.h"
#include "tests/formats/menu_files.h"

namespace {

using formats::Document;
using menu::TMenuFile;
using menu_testing::Bytes;
using menu_testing::MenuFileBytes;
using menu_testing::RecordShape;
using menu_testing::Render;

Document MenuDocument(const Bytes& file) {
  Document document(formats::MenuTree());
  document.Load(file);
  return document;
}

Bytes Saved(const Document& document) {
  return Bytes(document.Bytes().begin(), document.Bytes().end());
}

// Renames the record at `position` as the editor and seemtool do: through the format's field.
std::string Rename(Document& document, std::size_t position, const std::string& utf8) {
  const std::optional<formats::Field> field = document.Find(formats::MenuNameKey(position));
  if (!field) return "no record at " + std::to_string(position);
  return document.Set(*field, utf8);
}

struct ShapeCase {
  const char* what;
  std::vector<RecordShape> records;
  Bytes trailing;
  std::string tree;
  std::size_t count;
};

// Load builds the tree, and a save with no edit gives back every byte, the bytes after a
// name's zero included.
TEST(MenuFile, LoadBuildsTheTreeAndASaveGivesTheFileBack) {
  const Bytes partial_top = {0x99, 0xFF, 1, 2, 3, 4, 'Z', 0, 5, 6, 7};
  Bytes partial_child = {0x99, 0x00, 1, 2, 3, 4, 'Q', 'R'};
  partial_child.resize(21, 0);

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
      {"11 trailing bytes make one more record", {{255, "A"}, {255, "B"}}, partial_top, "A,B,Z", 3},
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
    for (std::size_t k = 0; k < menu_file.RecordCount(); ++k) {
      const menu::TMenuRecord& record = menu_file.Records()[k];
      EXPECT_EQ(record.Position, static_cast<std::int32_t>(k));
      ASSERT_NE(record.Entry, nullptr);
      EXPECT_EQ(record.Entry->Record, k);
      EXPECT_EQ(record.Entry->Label, record.Name());
    }
    const Document document = MenuDocument(file);
    EXPECT_EQ(document.Fields().size(), c.count);
    EXPECT_EQ(Saved(document), file);
    EXPECT_FALSE(document.IsModified());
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

  // Emptying the tree keeps the table, each record now without an entry.
  menu_file.ClearTree();
  EXPECT_TRUE(menu_file.TopLevel().empty());
  EXPECT_EQ(menu_file.FindEntry(0), nullptr);
  EXPECT_EQ(menu_file.RecordCount(), 3u);
  for (const menu::TMenuRecord& record : menu_file.Records()) EXPECT_EQ(record.Entry, nullptr);
  EXPECT_EQ(menu_file.Records()[2].Name(), "C");
}

// A file too short for the header or too large for the buffer is refused: the tree, and the
// document with its edit, stay as they were.
TEST(MenuFile, RefusedFileChangesNothing) {
  const std::vector<RecordShape> records = {{255, "Main"}, {0, "Sub", 0xEE}};
  const Bytes file = MenuFileBytes(records, {0x77});
  TMenuFile menu_file;
  ASSERT_TRUE(menu_file.Load(file));
  const Bytes data_before = menu_file.Buffer().Snapshot();
  Document document = MenuDocument(file);
  ASSERT_EQ(Rename(document, 1, "Renamed"), "");
  const Bytes renamed = MenuFileBytes({{255, "Main"}, {0, "Renamed"}}, {0x77});
  ASSERT_EQ(Saved(document), renamed);

  for (const Bytes& refused : {Bytes{}, Bytes(9, 0x11), Bytes(menu::kMenuCapacity + 1, 0x11)}) {
    SCOPED_TRACE(refused.size());
    EXPECT_FALSE(menu_file.Load(refused));
    EXPECT_EQ(menu_file.Buffer().Length(), file.size());
    EXPECT_EQ(menu_file.Buffer().Snapshot(), data_before);
    EXPECT_EQ(Render(menu_file.TopLevel()), "Main[Sub]");

    // The editor and seemtool ask the format before the document takes the bytes.
    EXPECT_EQ(formats::MenuTree().Refusal(refused), menu_file.LoadRefusal(refused.size()));
    if (refused.size() > menu::kMenuCapacity) {
      EXPECT_THROW(document.Load(refused), std::length_error);
    }
    EXPECT_EQ(Saved(document), renamed);
  }
}

// A record past the end of the data read takes what the buffer holds there: bytes of an
// earlier, longer file. They never reach a saved file, which holds Length bytes.
TEST(MenuFile, RecordPastTheDataTakesTheBufferAsItStands) {
  TMenuFile menu_file;
  ASSERT_TRUE(menu_file.Load(MenuFileBytes({{255, "Earlier"}, {255, "Second"}})));
  const Bytes header_only = Bytes(10, 0x33);
  ASSERT_TRUE(menu_file.Load(header_only));
  EXPECT_EQ(Render(menu_file.TopLevel()), "Earlier");
  EXPECT_EQ(Bytes(menu_file.Buffer().Contents().begin(), menu_file.Buffer().Contents().end()),
            header_only);

  // The document shows the same name there, and refuses to change it: a save would drop it.
  Document document = MenuDocument(MenuFileBytes({{255, "Earlier"}, {255, "Second"}}));
  document.Load(header_only);
  const formats::Field field = *document.Find(formats::MenuNameKey(0));
  EXPECT_EQ(document.Get(field), formats::Value(std::string("Earlier")));
  EXPECT_EQ(document.Set(field, std::string("X")),
            "cannot change byte 16 (0x10): it lies beyond the end of this 10-byte file");
  EXPECT_EQ(Saved(document), header_only);
}

// A rename writes the name, then zeros to the end of that record's name field, and changes no
// other byte: the other records' bytes after their names' zeros stay as read.
TEST(MenuFile, RenameKeepsAtMostFifteenCharacters) {
  struct RenameCase {
    const char* what;
    std::string name;  // the record's name in the file
    std::string text;  // the new name, UTF-8
    std::string refusal;
    Bytes field;  // the name field after the rename
    std::size_t position = 1;
  };
  const auto field = [](std::string name) {
    Bytes bytes(name.begin(), name.end());
    bytes.resize(menu::kNameFieldSize, 0);
    return bytes;
  };
  const RenameCase cases[] = {
      {"15 characters", "Old", "ABCDEFGHIJKLMNO", "", field("ABCDEFGHIJKLMNO")},
      {"16 characters", "Old", "ABCDEFGHIJKLMNOP", "Max Length is 15", {}},
      {"empty", "Messages", "", "", field("")},
      {"8 to 2 characters", "Settings", "Ab", "", field("Ab")},
      {"codes up to 255", "Old", seemio::CodesToUtf8("\x01\xE9\xFF"), "", field("\x01\xE9\xFF")},
      {"the last record", "Old", "X", "", field("X"), 2},
  };
  for (const RenameCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RecordShape> records = {
        {255, "First", 0xDD}, {255, c.name, 0xEE}, {255, "Last", 0xCC}};
    const Bytes file = MenuFileBytes(records);
    Document document = MenuDocument(file);
    EXPECT_EQ(Rename(document, c.position, c.text), c.refusal);

    Bytes expected = file;
    if (c.refusal.empty()) {
      std::copy(c.field.begin(), c.field.end(),
                expected.begin() +
                    static_cast<std::ptrdiff_t>(menu::RecordOffset(c.position) + menu::kNameByte));
    }
    EXPECT_EQ(Saved(document), expected);
    TMenuFile menu_file;
    ASSERT_TRUE(menu_file.Load(document.Bytes()));
    EXPECT_EQ(menu_file.Records()[c.position].Entry->Label,
              c.refusal.empty() ? seemio::Utf8ToCodes(c.text, "name") : records[c.position].name);
  }
}

// The buffer is the only limit: a file that fills it holds 4545 records, the last ending at the
// buffer's last byte.
TEST(MenuFile, FileFillingTheBufferLoadsEveryRecord) {
  std::vector<RecordShape> records;
  for (int k = 0; k < 4545; ++k) {
    records.push_back({static_cast<std::uint8_t>(k == 0 ? 255 : k % 200),
                       "Entry" + std::to_string(k), static_cast<std::uint8_t>(k % 7)});
  }
  const Bytes file = MenuFileBytes(records);
  ASSERT_EQ(file.size(), menu::kMenuCapacity);
  TMenuFile menu_file;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(menu_file.Load(file));
  const auto took = std::chrono::steady_clock::now() - start;
  std::cout << "Loading 4545 records took "
            << std::chrono::duration_cast<std::chrono::microseconds>(took).count() << " us\n";
  EXPECT_EQ(menu_file.RecordCount(), 4545u);
  EXPECT_EQ(menu_file.Records().back().Entry->Label, "Entry4544");
  const Document document = MenuDocument(file);
  EXPECT_EQ(document.Fields().size(), 4545u);
  EXPECT_EQ(Saved(document), file);
}

// Both fronts show these texts: the window after "Could not read PATH: ", the tool likewise.
TEST(MenuFile, RefusalsSayWhy) {
  TMenuFile menu_file;
  EXPECT_EQ(menu_file.LoadRefusal(9), "it is 9 bytes, too short to hold the 10-byte header");
  EXPECT_EQ(menu_file.LoadRefusal(0), "it is 0 bytes, too short to hold the 10-byte header");
  EXPECT_EQ(menu_file.LoadRefusal(menu::kMenuCapacity + 1),
            "it is 100001 bytes; a menu file holds at most 100000 bytes");
  for (const std::size_t taken : {std::size_t{10}, menu::kMenuCapacity}) {
    EXPECT_EQ(menu_file.LoadRefusal(taken), "") << taken;
    EXPECT_TRUE(menu_file.Load(Bytes(taken, 0x20))) << taken;
  }
  EXPECT_EQ(TMenuFile::RenameRefusal("ABCDEFGHIJKLMNOP"), "Max Length is 15");
  EXPECT_EQ(TMenuFile::RenameRefusal("ABCDEFGHIJKLMNO"), "");
  Document document = MenuDocument(Bytes(32, 0x20));
  EXPECT_EQ(Rename(document, 0, "ABCDEFGHIJKLMNOP"), "Max Length is 15");
  EXPECT_EQ(Saved(document), Bytes(32, 0x20));
}

}  // namespace
