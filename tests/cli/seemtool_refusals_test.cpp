#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "formats/seem_text.h"
#include "tests/cli/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::RunTool;
using testing_support::TestFolder;
using testing_support::ToQByteArray;

QByteArray Pattern(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
  return bytes;
}

QByteArray MenuFile() {
  QByteArray bytes("HEADER1234");
  QByteArray record(22, '\0');
  record[1] = static_cast<char>(255);
  record.replace(6, 4, "Main");
  return bytes + record;
}

// Every refused command leaves every file as it was and writes no output file.
TEST(SeemtoolRefusals, RefusedCommandsNameTheReasonAndWriteNothing) {
  TestFolder folder;
  const QString seem50 = folder.Write("short.seem", Pattern(50));
  const QString gain = folder.Write("gain.bin", Pattern(40));
  const QString scheme = folder.Write("big.sch", Pattern(400));
  // The first record's name field runs from byte 16 to 31; this file ends after byte 19.
  const QString menu = folder.Write("mma_ucp", MenuFile().left(20));
  const QString lcd =
      folder.Write("0061_0001.seem", display::EncodeSeemText("A", display::kLcdTextRecord));
  const QString out = folder.Path("out");
  const struct {
    QStringList arguments;
    int exit_code;
    const char* message;
  } cases[] = {
      // A change at or beyond the end of a short file.
      {{"bits", seem50, "50", "--set", "1", "-o", out},
       1,
       "cannot change byte 80 (0x50): it lies beyond the end of this 50-byte file"},
      {{"bits", seem50, "32", "--set", "1", "-o", out}, 1, "byte 50 (0x32)"},
      {{"features", seem50, "--on", "CheckBox58", "-o", out}, 1, "this 50-byte file"},
      {{"options", seem50, "--on", "CheckBox3", "-o", out}, 1, "byte 128 (0x80)"},
      {{"gain", gain, "--set", "3=1", "-o", out}, 1, "byte 49 (0x31)"},
      {{"menu", menu, "--rename", "0=Games", "-o", out}, 1, "this 20-byte file"},
      // A file larger than a scheme.
      {{"scheme", scheme}, 1, "big.sch is 400 bytes; a colour scheme is 304 bytes"},
      {{"scheme", scheme, "--extra", "1=2", "-o", out}, 1, "a colour scheme is 304 bytes"},
      // Paths: empty, or not surviving the conversion to a file name.
      {{"gprs", "-o", ""}, 2, "the output path is empty"},
      {{"features", ""}, 2, "the input path is empty"},
      // Usage is checked before any file is read.
      {{"lcd-text", lcd, "-o", out}, 2, "--output requires --write"},
      {{"lcd-text", "--write", "A", lcd, "-o", out}, 2, "excludes"},
      {{"features", folder.Path("missing"), "--on", "CheckBox2"}, 2, "--on requires --output"},
      {{"features", folder.Path("missing"), "--on", "NoSuchBox", "-o", out},
       2,
       "no control is named"},
      {{"options", folder.Path("missing"), "--off", "CheckBox1"}, 2, "--off requires --output"},
      {{"gain", folder.Path("missing"), "--set", "1=9", "-o", out}, 2, "LEVEL runs from 0 to 8"},
      {{"gain", folder.Path("missing"), "--set", "7=1", "-o", out}, 2, "ROW from 1 to 5"},
      {{"menu", folder.Path("missing"), "--rename", "x=A", "-o", out}, 2, "POSITION=NAME"},
      {{"menu", folder.Path("missing"), "--rename", "1=A"}, 2, "--rename requires --output"},
      {{"scheme", folder.Path("missing"), "--extra", "50=1", "-o", out}, 2, "ENTRY from 1 to 49"},
      {{"scheme", folder.Path("missing"), "--colour", "1=#12345", "-o", out}, 2, "#RRGGBB"},
      {{"bits", folder.Path("missing"), "44", "--set", "1"}, 2, "--set requires --output"},
      {{"features", folder.Path("missing"), "--force"}, 2, "--force requires --output"},
      // Text given: the offending character is named.
      {{"category", "\xE2\x82\xAC", "-o", out},
       1,
       "holds the character '\xE2\x82\xAC' (U+20AC), which has no 8-bit code"},
      {{"category", "a\xE2\x80\x8B", "-o", out}, 1, "holds the character U+200B,"},
  };
  for (const auto& c : cases) {
    const auto result = RunTool(c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.arguments.join(' ').toStdString();
    EXPECT_NE(result.err.find(c.message), std::string::npos)
        << c.arguments.join(' ').toStdString() << "\n"
        << result.err;
    EXPECT_FALSE(folder.Exists("out")) << c.arguments.join(' ').toStdString();
  }
  EXPECT_EQ(folder.Read("short.seem"), Pattern(50));
  EXPECT_EQ(folder.Read("gain.bin"), Pattern(40));
  EXPECT_EQ(folder.Read("big.sch"), Pattern(400));
  EXPECT_EQ(folder.Read("mma_ucp"), MenuFile().left(20));
}

// A control set to the state it already shows is no change, also where its byte lies past
// the end of a short file: the command succeeds and writes the same bytes.
TEST(SeemtoolRefusals, SettingAControlToWhatItShowsIsNoChange) {
  TestFolder folder;
  const QByteArray features = testing_support::ReadFile(QStringLiteral(GOLDEN_DIR) +
                                                        "/0032_0001.seem");  // 120 bytes
  ASSERT_EQ(features.size(), 120);
  const QString seem = folder.Write("0032_0001.seem", features);
  const QString options = folder.Write("004a_0001.seem", Pattern(30));
  const QString gain = folder.Write("gain.bin", QByteArray(10, '\x02'));
  const QString out = folder.Path("out");
  const QStringList cases[] = {
      {"features", seem, "--off", "sms-subject", "-o", out},
      {"bits", seem, "79", "--clear", "6", "-o", out},
      {"bits", seem, "3FF", "--clear", "0", "--clear", "7", "-o", out},
      {"options", options, "--off", "custom-outer-lcd-text", "--off", "CheckBox5", "-o", out},
      {"gain", gain, "--set", "1=0", "--set", "5=0", "-o", out},
  };
  for (const QStringList& arguments : cases) {
    QFile::remove(out);
    const auto result = RunTool(arguments);
    EXPECT_EQ(result.exit_code, 0) << arguments.join(' ').toStdString() << "\n" << result.err;
    EXPECT_EQ(folder.Read("out"), testing_support::ReadFile(arguments[1]))
        << arguments.join(' ').toStdString();
  }
}

// A name whose bytes are not UTF-8 would be decoded with a replacement character and stand
// for another file; it is refused before anything is opened or written.
TEST(SeemtoolRefusals, PathThatIsNotUtf8IsRefused) {
  TestFolder folder;
  folder.Write("out\xEF\xBF\xBD", QByteArray("keep"));  // the file a lossy name would replace
  folder.Write("in\xEF\xBF\xBD", QByteArray(10, '\0'));
  // QProcess passes arguments as QStrings, so the raw bytes go through a shell.
  const auto run = [&](const QByteArray& arguments) {
    const QByteArray command = "cd '" + QFile::encodeName(folder.Path("")) + "' && '" +
                               SEEMTOOL_PATH + "' " + arguments + " 2>err";
    const int status = std::system(command.constData());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("gprs -o out\xE9"), 2);
  EXPECT_NE(folder.Read("err").indexOf("--output: the path \"out\\xE9\" is not valid UTF-8"), -1)
      << folder.Read("err").data();
  EXPECT_EQ(folder.Read("out\xEF\xBF\xBD"), QByteArray("keep"));
  EXPECT_EQ(run("features in\xE9"), 2);
  EXPECT_NE(folder.Read("err").indexOf("FILE: the path \"in\\xE9\""), -1)
      << folder.Read("err").data();
}

TEST(SeemtoolText, TextIsComposedAndAByteOrderMarkDropped) {
  TestFolder folder;
  // "Cafe" + combining acute, after a byte-order mark: written as "Café".
  ASSERT_EQ(RunTool({"category",
                     QString::fromUtf8("\xEF\xBB\xBF"
                                       "Cafe\xCC\x81"),
                     "-o", folder.Path("a")})
                .exit_code,
            0);
  EXPECT_EQ(folder.Read("a"),
            ToQByteArray(display::EncodeSeemText("Caf\xE9", display::kCategoryRecord)));
}

TEST(SeemtoolText, TextOutputEscapesControlCharactersAndJsonKeepsThem) {
  TestFolder folder;
  const QString lcd = folder.Write(
      "0061_0001.seem", display::EncodeSeemText("a\x1B[2J\n\x7F\x9B\xE9", display::kLcdTextRecord));
  const auto text = RunTool({"lcd-text", lcd});
  ASSERT_EQ(text.exit_code, 0) << text.err;
  EXPECT_EQ(text.out, "a\\x1B[2J\\x0A\\x7F\\x9B\xC3\xA9\n");
  const auto json = RunTool({"lcd-text", lcd, "--json"});
  EXPECT_EQ(json.out,
            "{\"key\": \"lcd-text\", \"text\": \"a\\u001b[2J\\n\x7F\xC2\x9B\xC3\xA9\"}\n");
}

TEST(SeemtoolSave, SavingOverTheFileReadWorksByNameLinkAndHardLink) {
  TestFolder folder;
  const QString file = folder.Write("0032_0001.seem", Pattern(120));
  ASSERT_TRUE(QFile::link(file, folder.Path("link.seem")));
  ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                   QFile::encodeName(folder.Path("hard.seem")).constData()),
            0);
  for (const QString& out : {file, folder.Path("link.seem"), folder.Path("hard.seem")}) {
    const auto result = RunTool({"bits", file, "2", "--set", "1", "-o", out, "--force"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // A hard link is replaced, not written through; the other names see the new file.
    EXPECT_EQ(testing_support::ReadFile(out)[2], '\x57');
    const auto again = RunTool({"bits", out, "2", "--clear", "1", "-o", file});
    EXPECT_EQ(again.exit_code, 0) << again.err;
  }
  EXPECT_EQ(folder.Read("0032_0001.seem"), Pattern(120));
}

// A name is two bytes a character, big-endian. Bytes another program packed one by one read
// as the characters their pairs make, and a save that does not change the name keeps them.
TEST(SeemtoolScheme, StoredNameIsReadAsUnitsAndKeptUnlessChanged) {
  TestFolder folder;
  QByteArray bytes(304, '\0');
  for (int i = 9; i < 9 + 22; ++i) bytes[i] = 'N';
  const QString file = folder.Write("spcolor.sch", bytes);
  const auto json = RunTool({"scheme", file, "--json"});
  EXPECT_NE(json.out.find("\"style_name\": \"N\xE4\xB9\x8E"), std::string::npos) << json.out;
  ASSERT_EQ(RunTool({"scheme", file, "--extra", "1=2", "-o", folder.Path("out")}).exit_code, 0);
  QByteArray expected = bytes;
  expected[55] = 2;
  EXPECT_EQ(folder.Read("out"), expected);
  ASSERT_EQ(
      RunTool({"scheme", file, "--name", "\xCE\xA9mega", "-o", folder.Path("named")}).exit_code, 0);
  EXPECT_EQ(folder.Read("named").mid(8, 12),
            QByteArray::fromHex("03A9006D006500670061") + QByteArray(2, 0));
}

TEST(Seemtool, VersionIsPrinted) {
  const auto result = RunTool({"--version"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "seemtool 1.0\n");
}

}  // namespace
