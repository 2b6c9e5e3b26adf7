/*
 * Checks that seemtool's gain and menu commands show a file's contents and change only the bytes
 * asked for. GainFile and MenuFile build the inputs, the latter from Record, and the same builders
 * produce the expected output, so an edit is judged on whole files or whole records. Refused edits
 * are checked by exit code and by the absence of an output file.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "tests/cli/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::RunTool;
using testing_support::TestFolder;

QByteArray GainFile() {
  // The filler is nonzero so that a save which zeroed bytes outside the levels would show in the
  // comparison.
  QByteArray bytes(90, '\x33');
  bytes[13] = 5;
  bytes[25] = 0;
  bytes[49] = 8;
  bytes[73] = 12;  // above the track bar's range: shown and kept as stored
  bytes[78] = 3;
  return bytes;
}

TEST(SeemtoolGain, ShowsAndSetsLevels) {
  TestFolder folder;
  const QString file = folder.Write("gain_table.bin", GainFile());
  const auto json = RunTool({"gain", file, "--json"});
  ASSERT_EQ(json.exit_code, 0) << json.err;
  EXPECT_EQ(
      json.out.rfind("{\"length\": 90, \"levels\": [{\"key\": \"earpiece-volume\", \"row\": 1, "
                     "\"offset\": 13, \"label\": \"Earpiece Volume: \", \"value\": 5}, ",
                     0),
      0u);
  EXPECT_NE(json.out.find("\"offset\": 73, \"label\": \"Ringtone/Video Volume: \", \"value\": 12"),
            std::string::npos);

  ASSERT_EQ(RunTool({"gain", file, "--set", "1=6", "-o", folder.Path("out.bin")}).exit_code, 0);
  QByteArray expected = GainFile();
  // Row 1 is the level at offset 13, which goes from 5 to 6.
  expected[13] = 6;
  EXPECT_EQ(folder.Read("out.bin"), expected);

  // A row that does not exist, a level too high to set, a missing value and a row that is no
  // number. A stored 12 is still shown, but 9 cannot be set.
  for (const char* bad : {"6=1", "1=9", "1", "x=2"}) {
    const auto result = RunTool({"gain", file, "--set", bad, "-o", folder.Path("bad.bin")});
    EXPECT_EQ(result.exit_code, 2) << bad;
  }
  EXPECT_FALSE(folder.Exists("bad.bin"));
}

// Header, then records: byte 0 and 2..5 kept, byte 1 the parent code, 6..21 the name.
QByteArray Record(unsigned char parent, const QByteArray& name, char tail = '\0') {
  // The tail fills the whole record first and survives only behind the name's zero: "Games" with
  // 'z' takes bytes 6 to 10, the zero byte 11, and z stays in 12 to 21. Names must not exceed 16
  // bytes, or they run past the record.
  QByteArray record(22, tail);
  record[0] = 0x11;
  record[1] = static_cast<char>(parent);
  for (int i = 2; i < 6; ++i) record[i] = static_cast<char>(0x20 + i);
  for (int i = 0; i < name.size(); ++i) record[6 + i] = name[i];
  if (name.size() < 16) record[6 + name.size()] = 0;
  return record;
}

// Parent 255 marks a top-level entry; another value is the zero-based position of the parent
// record, so Games hangs under Main and Tones under Settings.
QByteArray MenuFile() {
  return QByteArray("HEADER1234") + Record(255, "Main") + Record(0, "Games", 'z') +
         Record(255, "Settings") + Record(2, "Tones");
}

TEST(SeemtoolMenu, ShowsTheTreeAndRecords) {
  TestFolder folder;
  const QString file = folder.Write("mma_ucp", MenuFile());
  const auto text = RunTool({"menu", file});
  ASSERT_EQ(text.exit_code, 0) << text.err;
  EXPECT_EQ(text.out, "[0] Main\n  [1] Games\n[2] Settings\n  [3] Tones\n");
  const auto json = RunTool({"menu", file, "--json"});
  EXPECT_NE(
      json.out.find("\"records\": [{\"key\": \"menu.0.name\", \"position\": 0, \"parent\": 255, "
                    "\"name\": \"Main\"}"),
      std::string::npos);
  EXPECT_NE(
      json.out.find("\"tree\": [{\"key\": \"menu.0.name\", \"position\": 0, \"name\": \"Main\", "
                    "\"children\": [{\"key\": \"menu.1.name\", \"position\": 1, \"name\": "
                    "\"Games\", \"children\": []}]}"),
      std::string::npos);
}

// Only the renamed record's name field is written: its name, then zeros. The bytes after
// another name's zero stay as they were.
TEST(SeemtoolMenu, RenamesOnlyTheNameGiven) {
  TestFolder folder;
  const QString file = folder.Write("mma_ucp", MenuFile());
  ASSERT_EQ(RunTool({"menu", file, "--rename", "3=Ring", "-o", folder.Path("out")}).exit_code, 0);
  const QByteArray expected = QByteArray("HEADER1234") + Record(255, "Main") +
                              Record(0, "Games", 'z') + Record(255, "Settings") + Record(2, "Ring");
  EXPECT_EQ(folder.Read("out"), expected);
  ASSERT_EQ(RunTool({"menu", file, "--rename", "1=Play", "-o", folder.Path("tail")}).exit_code, 0);
  // Skips the 10-byte header and record 0. The expected record has a zero tail, so the z bytes
  // behind the old name must be gone.
  EXPECT_EQ(folder.Read("tail").mid(10 + 22, 22), Record(0, "Play"));

  // Sixteen characters, one over the limit, would leave no room for a zero in the 16-byte field.
  const auto too_long =
      RunTool({"menu", file, "--rename", "1=1234567890123456", "-o", folder.Path("x")});
  EXPECT_EQ(too_long.exit_code, 1);
  EXPECT_NE(too_long.err.find("Max Length is 15"), std::string::npos);
  // The four records have positions 0 to 3.
  const auto no_record = RunTool({"menu", file, "--rename", "9=A", "-o", folder.Path("x")});
  EXPECT_EQ(no_record.exit_code, 1);
  const auto short_file = RunTool({"menu", folder.Write("short", QByteArray("123"))});
  EXPECT_EQ(short_file.exit_code, 1);
  EXPECT_NE(short_file.err.find("too short to hold the 10-byte header"), std::string::npos);
  const auto big = RunTool({"menu", folder.Write("big", QByteArray(100001, '\0'))});
  EXPECT_EQ(big.exit_code, 1);
  // Both refused renames named this path.
  EXPECT_FALSE(folder.Exists("x"));
}

}  // namespace
