/*
 * Runs the tool's scheme command on files in a temporary folder and checks its exit code, its
 * output and the bytes it writes. One 304-byte image, built by a formula, serves as the input, so
 * the expected value of a byte can be worked out from its offset. The edit test patches a copy of
 * that image at the offsets it expects to change and compares whole files, which also catches a
 * change anywhere else. The last test covers refusals, which must leave no output file behind.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "formats/colour_scheme.h"
#include "tests/cli/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::RunTool;
using testing_support::TestFolder;

// Header, trail byte and hidden slots that differ from the new-scheme image, so a command
// that rebuilt them would be caught.
QByteArray SchemeFile() {
  QByteArray bytes(304, '\0');
  for (int i = 0; i < 304; ++i) bytes[i] = static_cast<char>(i * 7 + 1);
  const char name[] = {0, 'A', 0, 'B', 0, 0};
  // Bytes 8 to 50 are the name field: two bytes a character, high byte first, so A and B take
  // bytes 8 to 11. Zeroing the rest keeps the formula's values from being read as more of the
  // name.
  for (int i = 0; i < 43; ++i) bytes[8 + i] = i < 6 ? name[i] : 0;
  return bytes;
}

TEST(SeemtoolScheme, ShowsNameAndEntries) {
  TestFolder folder;
  const QString file = folder.Write("spcolor.sch", SchemeFile());
  const auto json = RunTool({"scheme", file, "--json"});
  ASSERT_EQ(json.exit_code, 0) << json.err;
  // Entry 1 is bytes 52..55 of the file: 52*7+1 = 365 -> 0x6D, then 0x74, 0x7B, 0x82.
  EXPECT_EQ(
      json.out.rfind("{\"style_name\": \"AB\", \"style_name_key\": \"style-name\", \"entries\": "
                     "[{\"key\": \"colour.background-color-messages\", \"extra_key\": "
                     "\"extra.background-color-messages\", \"entry\": 1, \"caption\": "
                     "\"Background Color Messages: \", \"red\": 109, \"green\": 116, "
                     "\"blue\": 123, \"extra\": 130}, ",
                     0),
      0u);
  // The text form shows the same entry with its colour in hex, 109, 116, 123 as 6D747B, and its
  // extra in decimal.
  const auto text = RunTool({"scheme", file});
  EXPECT_NE(text.out.find("Style Name: AB\n 1 #6D747B 130  Background Color Messages: "),
            std::string::npos);
}

TEST(SeemtoolScheme, EditsOntoTheFilesOwnBytes) {
  TestFolder folder;
  const QString file = folder.Write("spcolor.sch", SchemeFile());
  // An extra keeps its low eight bits: 300 - 256 = 44 lands in byte 55. Entry 2 starts at 56, so
  // its extra is byte 59, and $FF is read as hexadecimal.
  const auto result = RunTool({"scheme", file, "--colour", "1=#FF8000", "--extra", "1=300",
                               "--extra", "2=$FF", "-o", folder.Path("out.sch")});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  QByteArray expected = SchemeFile();
  expected[52] = static_cast<char>(0xFF);
  expected[53] = static_cast<char>(0x80);
  expected[54] = 0x00;
  expected[55] = 44;
  expected[59] = static_cast<char>(0xFF);
  EXPECT_EQ(folder.Read("out.sch"), expected);

  // With no edits the command must act as a plain copy, header and hidden slots included.
  ASSERT_EQ(RunTool({"scheme", file, "-o", folder.Path("same.sch")}).exit_code, 0);
  EXPECT_EQ(folder.Read("same.sch"), SchemeFile());
}

TEST(SeemtoolScheme, NewWritesOntoTheNewSchemeImage) {
  TestFolder folder;
  ASSERT_EQ(RunTool({"scheme", "--new", "--name", "AB", "-o", folder.Path("new.sch")}).exit_code,
            0);
  colours::ColorScheme scheme;
  scheme.StyleName = "AB";
  const auto image = colours::EncodeColorScheme(scheme, colours::NewSchemeImage());
  EXPECT_EQ(folder.Read("new.sch"), QByteArray(reinterpret_cast<const char*>(image.data()),
                                               static_cast<int>(image.size())));
}

TEST(SeemtoolScheme, RefusesWhatTheWindowRefuses) {
  TestFolder folder;
  const QString file = folder.Write("spcolor.sch", SchemeFile());
  const QString out = folder.Path("out.sch");
  // Exit code 1 stands for a name the format cannot hold, 2 for arguments that are wrong in
  // themselves. The trailing blank in "12 " is deliberate: it makes the number invalid.
  const struct {
    QStringList arguments;
    int exit_code;
    const char* message;
  } cases[] = {
      {{"scheme", file, "--name", "1234567890123456789012", "-o", out},
       1,
       "has 22 characters; it holds at most 21"},
      {{"scheme", file, "--extra", "3=12 ", "-o", out}, 2, "'12 ' is not a valid integer value"},
      {{"scheme", file, "--colour", "50=#000000", "-o", out}, 2, "ENTRY from 1 to 49"},
      {{"scheme", file, "--colour", "1=red", "-o", out}, 2, "#RRGGBB"},
      {{"scheme", file, "--new", "-o", out}, 2, "excludes"},
      {{"scheme", "-o", out}, 2, "either"},
      {{"scheme", "--new"}, 2, "--new requires --output"},
  };
  for (const auto& c : cases) {
    const auto result = RunTool(c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.arguments.join(' ').toStdString();
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // The cases share one output path, so a single check at the end covers them together.
  EXPECT_FALSE(folder.Exists("out.sch"));
}

}  // namespace
