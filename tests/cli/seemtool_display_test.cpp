/*
 * Checks the tool's commands for display files: the option ticks, the text records and the
 * one-byte LCD patch. Each test builds its input in a scratch folder, runs the tool and compares
 * the saved bytes with an expected copy, so a stray change to another byte fails as well. Text
 * goes in and out as UTF-8 but is stored as 8-bit codes widened to 16 bits.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "formats/seem_text.h"
#include "tests/cli/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::Hex;
using testing_support::RunTool;
using testing_support::TestFolder;
using testing_support::ToQByteArray;

// Gives the tests a ticked option at 35, a clear one at 39, and at 128 a value that is neither 0
// nor 1.
QByteArray OptionsFile() {
  QByteArray bytes(449, '\0');
  bytes[35] = 1;
  bytes[39] = 0;
  bytes[128] = 5;
  return bytes;
}

TEST(SeemtoolOptions, ShowsTheFiveOptions) {
  TestFolder folder;
  const QString file = folder.Write("004a_0001.seem", OptionsFile());
  const auto json = RunTool({"options", file, "--json"});
  ASSERT_EQ(json.exit_code, 0) << json.err;
  // Searching backwards from position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(json.out.rfind("{\"length\": 449, \"options\": [{\"key\": \"custom-startup\", "
                           "\"control\": \"CheckBox1\", "
                           "\"caption\": \"Custom Startup(/a/custwakeup.gif)\", \"offset\": 35, "
                           "\"value\": 1, \"checked\": true}, ",
                           0),
            0u);
  // The raw value 5 is shown as it is, but does not count as a tick.
  EXPECT_NE(json.out.find("\"offset\": 128, \"value\": 5, \"checked\": false"), std::string::npos);
  const auto text = RunTool({"options", file});
  EXPECT_NE(text.out.find("[x] CheckBox1  Custom Startup(/a/custwakeup.gif)"), std::string::npos);
}

TEST(SeemtoolOptions, TicksAndClearsWithEachRowsValues) {
  TestFolder folder;
  const QString file = folder.Write("004a_0001.seem", OptionsFile());
  // Byte 39 of 0 shows clear; --off leaves it 0, --on writes 1; clearing then writes 2.
  ASSERT_EQ(RunTool({"options", file, "--off", "CheckBox2", "--on", "Lock phone on startup", "-o",
                     folder.Path("a.seem")})
                .exit_code,
            0);
  QByteArray expected = OptionsFile();
  // Byte 42 belongs to "Lock phone on startup". Byte 39 stays 0, because clearing an option that
  // already shows clear does not rewrite it.
  expected[42] = 1;
  EXPECT_EQ(folder.Read("a.seem"), expected);
  ASSERT_EQ(
      RunTool({"options", folder.Path("a.seem"), "--on", "CheckBox2", "-o", folder.Path("b.seem")})
          .exit_code,
      0);
  ASSERT_EQ(RunTool({"options", folder.Path("b.seem"), "--off", "Custom Outer LCD Text", "-o",
                     folder.Path("c.seem")})
                .exit_code,
            0);
  // "CheckBox2" and "Custom Outer LCD Text" name the same option by control and by caption. It was
  // ticked to 1 in between, so clearing it now writes 2 rather than the first 0, and byte 42 keeps
  // its tick.
  expected[39] = 2;
  EXPECT_EQ(folder.Read("c.seem"), expected);
}

TEST(SeemtoolText, ReadsAndWritesTheRecords) {
  TestFolder folder;
  // The record is encoded from the single code E9, while the tool must print its two-byte UTF-8
  // form.
  const QString lcd =
      folder.Write("0061_0001.seem", display::EncodeSeemText("Caf\xE9", display::kLcdTextRecord));
  const auto text = RunTool({"lcd-text", lcd});
  ASSERT_EQ(text.exit_code, 0) << text.err;
  EXPECT_EQ(text.out, "Caf\xC3\xA9\n");  // shown in UTF-8
  EXPECT_EQ(RunTool({"lcd-text", lcd, "--json"}).out,
            "{\"key\": \"lcd-text\", \"text\": \"Caf\xC3\xA9\"}\n");

  ASSERT_EQ(RunTool({"lcd-text", "--write", "A", "-o", folder.Path("0062_0001.seem")}).exit_code,
            0);
  EXPECT_EQ(folder.Read("0062_0001.seem"),
            ToQByteArray(display::EncodeSeemText("A", display::kLcdTextRecord)));
  ASSERT_EQ(RunTool({"gprs", "-o", folder.Path("01a8_0001.seem")}).exit_code, 0);
  EXPECT_EQ(folder.Read("01a8_0001.seem"), ToQByteArray(display::GprsTextRecord()));
  ASSERT_EQ(RunTool({"category", "Abc", "-o", folder.Path("0259_0005.seem")}).exit_code, 0);
  // Each character takes two bytes with the high byte first, and zeros fill the rest of the
  // record.
  EXPECT_EQ(folder.Read("0259_0005.seem"),
            ToQByteArray(Hex("00 41 00 62 00 63 00 00 0000000000000000000000000000000000000000"
                             "0000")));
}

TEST(SeemtoolText, TooLongOrForeignTextIsRefusedNeverCut) {
  TestFolder folder;
  // The texts are one character over their limits, 17 against 16 and 15 against 14; the last row
  // is short enough but holds the euro sign, which has no code.
  const struct {
    QStringList arguments;
    const char* message;
  } cases[] = {
      {{"lcd-text", "--write", "12345678901234567", "-o", folder.Path("x")},
       "has 17 characters; it holds at most 16"},
      {{"category", "123456789012345", "-o", folder.Path("x")},
       "has 15 characters; it holds at most 14"},
      {{"category", "\xE2\x82\xAC", "-o", folder.Path("x")}, "has no 8-bit code"},
  };
  for (const auto& c : cases) {
    const auto result = RunTool(c.arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // Every case names the same output, so one look afterwards shows that no refusal left a file
  // behind.
  EXPECT_FALSE(folder.Exists("x"));
  EXPECT_EQ(RunTool({"gprs"}).exit_code, 2);  // -o is required
}

TEST(SeemtoolLcdEnable, PatchesByte39InPlace) {
  TestFolder folder;
  // The filler is 2 rather than 0, so zeroing any other byte would show up in the comparison.
  const QString file = folder.Write("004a_0001.seem", QByteArray(50, '\x02'));
  ASSERT_EQ(RunTool({"lcd-enable", file}).exit_code, 0);
  QByteArray expected(50, '\x02');
  expected[39] = 1;
  EXPECT_EQ(folder.Read("004a_0001.seem"), expected);

  const auto missing = RunTool({"lcd-enable", folder.Path("none.seem")});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("none.seem: No such file or directory"), std::string::npos);
  // The command patches a file that exists; a failed run must not create one.
  EXPECT_FALSE(folder.Exists("none.seem"));
}

}  // namespace
