/*
 * Runs seemtool's features and bits commands on small files and checks exit codes, printed text
 * and written bytes. FeatureFile supplies the 122-byte starting image; a test writes it into its
 * own TestFolder, passes the path to RunTool and reads any output file back from the same folder.
 * Expected files are made by patching a fresh image, so a byte changed by mistake fails the
 * comparison too. The last test only asks each listed command for its help.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "tests/cli/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::RunTool;
using testing_support::TestFolder;

// Returns a new array on each call, so one copy can be the input and another the base of the
// expected result.
QByteArray FeatureFile() {
  QByteArray bytes(122, '\0');
  bytes[68] = 0x10;  // Engineering Menu shows checked from bit 4 alone
  bytes[65] = 0x04;  // the inverted box: unchecked
  return bytes;
}

TEST(SeemtoolFeatures, ShowsTheControlsAsTextAndJson) {
  TestFolder folder;
  const QString file = folder.Write("0032_0001.seem", FeatureFile());
  const auto text = RunTool({"features", file});
  ASSERT_EQ(text.exit_code, 0) << text.err;
  EXPECT_NE(text.out.find("[x] CheckBox45  Engineering Menu  (byte 68, bit 4, 5, 7)"),
            std::string::npos);
  EXPECT_NE(text.out.find("(*) RadioButton1  Phone"), std::string::npos);
  EXPECT_NE(text.out.find("[ ] CheckBox61  Display Foreign Carrier"), std::string::npos);

  const auto json = RunTool({"features", file, "--json"});
  ASSERT_EQ(json.exit_code, 0);
  // rfind with start position 0 can match only at the very beginning, so the output has to open
  // with this text; find would accept it anywhere.
  EXPECT_EQ(json.out.rfind("{\"length\": 122, \"features\": [{\"key\": \"other-information\", "
                           "\"control\": \"CheckBox2\", "
                           "\"caption\": \"Other Information\", \"byte\": 0, \"bits\": [6], "
                           "\"checked\": false}, ",
                           0),
            0u);
  EXPECT_NE(json.out.find("{\"key\": \"engineering-menu\", \"control\": \"CheckBox45\", "
                          "\"caption\": \"Engineering Menu\", "
                          "\"byte\": 68, \"bits\": [4, 5, 7], \"checked\": true}"),
            std::string::npos);
}

TEST(SeemtoolFeatures, ClicksOnlyControlsNotAlreadyInTheAskedState) {
  TestFolder folder;
  const QString file = folder.Write("0032_0001.seem", FeatureFile());
  // Engineering Menu is already checked: byte 68 stays 0x10. SIM Card sets bit 6 of byte 64;
  // the inverted box checked by caption clears bit 2 of byte 65.
  const auto result = RunTool({"features", file, "--on", "CheckBox45", "--on", "SIM Card", "--on",
                               "Display Foreign Carrier name from SIM under provider name", "-o",
                               folder.Path("out.seem")});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(result.out.empty());
  QByteArray expected = FeatureFile();
  expected[64] = 0x40;
  expected[65] = 0x00;
  // The whole file is compared, so byte 68 must still be 0x10. Setting all three bits of the
  // already checked box would make it 0xB0 and fail here.
  EXPECT_EQ(folder.Read("out.seem"), expected);

  // Unchecking Engineering Menu clears bits 4, 5 and 7; writing onto the input is allowed.
  ASSERT_EQ(RunTool({"features", file, "--off", "Engineering Menu", "-o", file}).exit_code, 0);
  // The run before wrote to out.seem, so this one started from the input's 0x10, of which nothing
  // is left.
  EXPECT_EQ(static_cast<unsigned char>(folder.Read("0032_0001.seem")[68]), 0x00);
}

TEST(SeemtoolFeatures, OutputWithoutChangesWritesTheFileAsRead) {
  TestFolder folder;
  const QString file = folder.Write("0032_0001.seem", FeatureFile());
  ASSERT_EQ(RunTool({"features", file, "-o", folder.Path("copy.seem")}).exit_code, 0);
  EXPECT_EQ(folder.Read("copy.seem"), FeatureFile());
}

TEST(SeemtoolFeatures, ErrorsGiveTheirExitCodes) {
  TestFolder folder;
  const QString file = folder.Write("0032_0001.seem", FeatureFile());
  const QString out = folder.Path("out.seem");
  // Exit code 2 goes with a command line that is refused as written, 1 with a well-formed one that
  // the file or its size defeats. The offsets show the border: 0x44 has a prefix and 12345 a fifth
  // digit, so both give 2, while 400 is read as hexadecimal 1024, one past the last index 1023,
  // and gives 1.
  const struct {
    QStringList arguments;
    int exit_code;
    // A fragment looked for anywhere in standard error, so the wording around it is not pinned.
    const char* message;
  } cases[] = {
      {{"features", file, "--off", "RadioButton1", "-o", out}, 2, "is a radio button"},
      {{"features", file, "--on", "NoSuchBox", "-o", out}, 2, "no control is named"},
      {{"features", file, "--on", "CheckBox2"}, 2, "--on requires --output"},
      {{"features"}, 2, "FILE is required"},
      {{"features", file, "--bogus"}, 2, "--bogus"},
      {{"frobnicate"}, 2, "A subcommand is required"},
      {{"features", folder.Path("missing.seem")}, 1, "No such file or directory"},
      {{"features", folder.Write("big.seem", QByteArray(1025, '\0'))},
       1,
       "is 1025 bytes; this editor opens files of at most 1024 bytes"},
      {{"bits", file, "0x44"}, 2, "OFFSET must be 1 to 4 hexadecimal digits"},
      {{"bits", file, "12345"}, 2, "OFFSET must be 1 to 4 hexadecimal digits"},
      {{"bits", file, "400"}, 1, "lies beyond the 1024-byte buffer"},
      {{"bits", file, "44", "--set", "8", "-o", out}, 2, "--set"},
  };
  for (const auto& c : cases) {
    const auto result = RunTool(c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.arguments.join(' ').toStdString();
    EXPECT_NE(result.err.find(c.message), std::string::npos)
        << c.arguments.join(' ').toStdString() << "\n"
        << result.err;
  }
  // The rows that name an output share this path, so one check after the loop covers them all.
  EXPECT_FALSE(folder.Exists("out.seem"));
}

TEST(SeemtoolBits, ShowsAndChangesOneByte) {
  TestFolder folder;
  QByteArray bytes = FeatureFile();
  bytes[68] = static_cast<char>(0xB0);
  const QString file = folder.Write("0032_0001.seem", bytes);
  const auto json = RunTool({"bits", file, "44", "--json"});
  ASSERT_EQ(json.exit_code, 0) << json.err;
  // The argument 44 is hexadecimal and addresses byte 68. The array starts at bit 0: 0xB0 is 128 +
  // 32 + 16, which puts true at indexes 7, 5 and 4.
  EXPECT_EQ(json.out,
            "{\"offset\": 68, \"value\": 176, \"bits\": [false, false, false, false, true, true, "
            "false, true]}\n");
  const auto text = RunTool({"bits", file, "44"});
  EXPECT_NE(text.out.find("0xB0 = 176"), std::string::npos);
  EXPECT_NE(text.out.find("[x] Bit 7"), std::string::npos);

  ASSERT_EQ(RunTool({"bits", file, "44", "--clear", "4", "--set", "0", "-o", file}).exit_code, 0);
  // Clearing bit 4 turns 0xB0 into 0xA0, and setting bit 0 makes that 0xA1.
  bytes[68] = static_cast<char>(0xA1);
  EXPECT_EQ(folder.Read("0032_0001.seem"), bytes);
}

TEST(Seemtool, EveryCommandHasHelp) {
  for (const char* command : {"features", "bits", "options", "lcd-text", "lcd-enable", "gprs",
                              "category", "gain", "menu", "scheme"}) {
    // No FILE is given: help has to work without the arguments a command such as features
    // otherwise requires.
    const auto result = RunTool({command, "--help"});
    EXPECT_EQ(result.exit_code, 0) << command;
    EXPECT_NE(result.out.find("Example"), std::string::npos) << command;
  }
}

}  // namespace
