// A handset's files as one set: check, diff and apply over folders, as a user runs them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/cli/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::GainTableFile;
using testing_support::RunTool;
using testing_support::TestFolder;

QByteArray Scheme(char first_red) {
  QByteArray bytes(304, '\0');
  bytes.replace(0, 8, QByteArray::fromHex("0053004300480000"));
  bytes[52] = first_red;
  return bytes;
}

// A handset's folder: its gain table, its colour scheme, a note and a folder of photos.
QString Handset(const TestFolder& folder, const QString& name, char earpiece, char red) {
  QDir().mkpath(folder.Path(name + "/photos"));
  folder.Write(name + "/gain_table.bin", GainTableFile(earpiece, 5));
  folder.Write(name + "/SPCOLOR.SCH", Scheme(red));
  folder.Write(name + "/notes.txt", QByteArray("mine"));
  return folder.Path(name);
}

TEST(SeemtoolFolders, CheckTakesFilesAndFoldersAndExitsWithTheWorst) {
  TestFolder folder;
  const QString clean = Handset(folder, "clean", 3, 1);
  const auto quiet = RunTool({"check", clean});
  EXPECT_EQ(quiet.exit_code, 0) << quiet.out << quiet.err;
  EXPECT_TRUE(quiet.out.empty()) << quiet.out;

  // A warning in one folder, a file named alone beside it.
  const QString loud = Handset(folder, "loud", 3, 1);
  folder.Write("loud/gain_table.bin", GainTableFile(3, 12));
  const QString extra = folder.Write("extra.bin", GainTableFile(3, 5));
  const auto warned = RunTool({"check", clean, loud, extra, "--kind", "gain", "--verbose"});
  EXPECT_EQ(warned.exit_code, 4) << warned.err;
  EXPECT_NE(warned.out.find(loud.toStdString() +
                            "/gain_table.bin: warning [speakerphone-volume]: Speakerphone "
                            "Volume is 12"),
            std::string::npos)
      << warned.out;
  EXPECT_NE(warned.out.find("notes.txt: passed over, of no kind"), std::string::npos);
  EXPECT_NE(warned.out.find("photos/: passed over, a folder"), std::string::npos);

  // A file that cannot be read is an error naming it; the others are still checked.
  folder.Write("loud/spcolor.sch", QByteArray(400, '\0'));
  QFile::remove(folder.Path("loud/SPCOLOR.SCH"));
  const auto failed = RunTool({"check", loud, "--json"});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_NE(failed.err.find("spcolor.sch is 400 bytes"), std::string::npos) << failed.err;
  EXPECT_NE(failed.out.find("\"speakerphone-volume\""), std::string::npos) << failed.out;
  EXPECT_NE(failed.out.find("\"unreadable\": ["), std::string::npos) << failed.out;
}

// diff over two folders, carried by apply to a third, all or nothing; twice changes nothing.
TEST(SeemtoolFolders, ASetOfEditsGoesFromOneHandsetToAnother) {
  TestFolder folder;
  const QString stock = Handset(folder, "stock", 3, 1);
  const QString tuned = Handset(folder, "tuned", 6, 2);
  folder.Write("stock/0061_0001.seem", QByteArray::fromHex("00410000") + QByteArray(30, '\xFF'));

  const auto text = RunTool({"diff", stock, tuned});
  EXPECT_EQ(text.exit_code, 3) << text.err;
  EXPECT_EQ(text.out,
            "SPCOLOR.SCH (scheme):\n"
            "  Background Color Messages: #010000 \u2192 #020000\n"
            "gain_table.bin (gain):\n"
            "  Earpiece Volume: 3 \u2192 6\n"
            "0061_0001.seem: only in A\n");
  EXPECT_EQ(RunTool({"diff", stock, stock}).exit_code, 0);
  const auto json = RunTool({"diff", stock, tuned, "--json"});
  ASSERT_EQ(json.exit_code, 3);
  // Each file's "changes" is what diff KIND A B --json gives for it.
  const auto gain =
      RunTool({"diff", "gain", stock + "/gain_table.bin", tuned + "/gain_table.bin", "--json"});
  const std::string gain_changes = gain.out.substr(gain.out.find("\"changes\": "));
  EXPECT_NE(json.out.find("{\"name\": \"gain_table.bin\", \"kind\": \"gain\", " +
                          gain_changes.substr(0, gain_changes.size() - 2)),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"only_in_a\": [\"0061_0001.seem\"], \"only_in_b\": []"),
            std::string::npos);
  const QString set = folder.Write("set.json", QByteArray::fromStdString(json.out));

  // A third handset whose earpiece is not where the set expects it: nothing is written.
  const QString other = Handset(folder, "other", 2, 1);
  const auto refused = RunTool({"apply", other, set, "-o", other});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("gain_table.bin: changes[0] (earpiece-volume): holds 2 where the "
                             "patch expects 3"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(folder.Read("other/SPCOLOR.SCH"), Scheme(1));

  // A friend's handset takes it, into a folder of its own and in place.
  const QString friend_handset = Handset(folder, "friend", 3, 1);
  QDir().mkpath(folder.Path("out"));
  const auto copied = RunTool({"apply", friend_handset, set, "-o", folder.Path("out")});
  EXPECT_EQ(copied.exit_code, 0) << copied.err;
  QStringList received = QDir(folder.Path("out")).entryList(QDir::Files);
  received.sort(Qt::CaseSensitive);
  EXPECT_EQ(received, (QStringList{"SPCOLOR.SCH", "gain_table.bin"}));
  EXPECT_EQ(folder.Read("out/gain_table.bin"), GainTableFile(6, 5));
  const auto applied = RunTool({"apply", friend_handset, set, "-o", friend_handset});
  EXPECT_EQ(applied.exit_code, 0) << applied.err;
  EXPECT_NE(applied.out.find("gain_table.bin: Earpiece Volume: 3 \u2192 6"), std::string::npos);
  EXPECT_EQ(folder.Read("friend/gain_table.bin"), GainTableFile(6, 5));
  EXPECT_EQ(folder.Read("friend/SPCOLOR.SCH"), Scheme(2));
  const auto again = RunTool({"apply", friend_handset, set, "-o", friend_handset});
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_TRUE(again.out.empty()) << again.out;
  EXPECT_EQ(RunTool({"diff", tuned, friend_handset}).exit_code, 0);
}

// Names in a set are plain file names: a path is refused before anything is read.
TEST(SeemtoolFolders, ASetNamingAPathIsAUsageError) {
  TestFolder folder;
  const QString handset = Handset(folder, "handset", 3, 1);
  for (const char* name : {"../gain_table.bin", "/etc/gain_table.bin", "sub/gain_table.bin"}) {
    const QString set = folder.Write(
        "set.json", QByteArray("{\"files\": [{\"name\": \"") + name +
                        "\", \"kind\": \"gain\", \"changes\": []}], \"only_in_a\": [], "
                        "\"only_in_b\": []}");
    const auto result = RunTool({"apply", handset, set, "-o", handset});
    EXPECT_EQ(result.exit_code, 2) << name << result.err;
    EXPECT_NE(result.err.find("is a path"), std::string::npos) << result.err;
  }
  EXPECT_EQ(RunTool({"diff", handset, folder.Write("f.bin", GainTableFile(3, 5))}).exit_code, 2);
}

// Runs a line of bash with $T standing for seemtool, as a user types redirections.
testing_support::ToolResult RunShell(const QString& line) {
  QProcess process;
  process.setProgram(QStringLiteral("bash"));
  process.setArguments({"-c", line});
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("T"), QStringLiteral(SEEMTOOL_PATH));
  process.setProcessEnvironment(environment);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start();
  process.waitForFinished(60000);
  return {process.exitCode(), process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

// A name of a kind that is no file to read (a dangling link, a FIFO) is an error naming it;
// the other files are still checked. A name that is not UTF-8 is listed escaped, and a
// temporary file a killed save left is mentioned.
TEST(SeemtoolFolders, CheckNamesWhatItCannotReadAndWhatASaveLeft) {
  TestFolder folder;
  const QString handset = Handset(folder, "handset", 3, 1);
  folder.Write("handset/gain_table.bin", GainTableFile(3, 12));
  namespace fs = std::filesystem;
  const fs::path root = handset.toStdString();
  fs::create_symlink(root / "missing", root / "mma_ucp");
  ASSERT_EQ(::mkfifo((root / "0032_0001.seem").c_str(), 0600), 0);
  std::ofstream(root / "caf\xE9.txt") << "note";
  std::ofstream(root / "A\\x1B.txt") << "typed";
  std::ofstream(root / "A\x1B.txt") << "escape";
  folder.Write("handset/.gain_table.bin.k3j2x9.tmp", GainTableFile(3, 5));

  const auto checked = RunTool({"check", handset, "--verbose"});
  EXPECT_EQ(checked.exit_code, 1) << checked.err;
  const std::string path = handset.toStdString();
  for (const std::string& unread : {path + "/mma_ucp: ", path + "/0032_0001.seem: "}) {
    EXPECT_NE(checked.err.find("seemtool: Could not read " + unread), std::string::npos)
        << checked.err;
  }
  EXPECT_NE(checked.out.find(path + "/gain_table.bin: warning [speakerphone-volume]"),
            std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find(path + "/.gain_table.bin.k3j2x9.tmp: warning: the temporary file of "
                                    "a save"),
            std::string::npos)
      << checked.out;
  for (const std::string& line :
       {path + "/caf\\xE9.txt: passed over, of no kind", path + "/A\\x5Cx1B.txt: passed over",
        path + "/A\\x1B.txt: passed over", path + "/photos/: passed over, a folder"}) {
    EXPECT_NE(checked.out.find(line), std::string::npos) << line << "\n" << checked.out;
  }

  // diff names them too, instead of taking them for files of one folder alone.
  const QString other = Handset(folder, "other", 3, 1);
  const auto compared = RunTool({"diff", handset, other});
  EXPECT_EQ(compared.exit_code, 1) << compared.out;
  EXPECT_NE(compared.err.find("Could not read " + path + "/0032_0001.seem"), std::string::npos)
      << compared.err;
  EXPECT_EQ(compared.out.find("only in A"), std::string::npos) << compared.out;

  // The next save into the folder removes what the killed save left.
  fs::remove(root / "mma_ucp");
  fs::remove(root / "0032_0001.seem");
  ASSERT_EQ(RunTool({"gain", handset + "/gain_table.bin", "--set", "3=5", "-o",
                     handset + "/gain_table.bin"})
                .exit_code,
            0);
  EXPECT_FALSE(folder.Exists("handset/.gain_table.bin.k3j2x9.tmp"));
  EXPECT_EQ(RunTool({"check", handset}).exit_code, 0);
}

// gain_table.bin beside GAIN_TABLE.BIN: check and diff name them; a set applied into a folder
// that holds the name in another case replaces that file and adds none.
TEST(SeemtoolFolders, NamesThatDifferOnlyInCaseAreNamedNotGuessed) {
  TestFolder folder;
  const QString stock = Handset(folder, "stock", 3, 1);
  const QString twice = Handset(folder, "twice", 6, 1);
  folder.Write("twice/GAIN_TABLE.BIN", GainTableFile(3, 5));
  const auto checked = RunTool({"check", twice});
  EXPECT_EQ(checked.exit_code, 1);
  EXPECT_NE(checked.out.find("/twice/GAIN_TABLE.BIN: error: the folder also holds "
                             "gain_table.bin, the same name in another case"),
            std::string::npos)
      << checked.out;
  const auto compared = RunTool({"diff", stock, twice});
  EXPECT_EQ(compared.exit_code, 1);
  EXPECT_NE(compared.err.find("holds GAIN_TABLE.BIN and gain_table.bin, one name in two cases"),
            std::string::npos)
      << compared.err;

  const QString tuned = Handset(folder, "tuned", 6, 1);
  const auto set = RunTool({"diff", stock, tuned, "--json"});
  ASSERT_EQ(set.exit_code, 3) << set.err;
  folder.Write("set.json", QByteArray::fromStdString(set.out));
  QDir().mkpath(folder.Path("out"));
  folder.Write("out/GAIN_TABLE.BIN", GainTableFile(1, 5));
  const auto applied = RunTool({"apply", stock, folder.Path("set.json"), "-o", folder.Path("out")});
  EXPECT_EQ(applied.exit_code, 0) << applied.err;
  EXPECT_EQ(QDir(folder.Path("out")).entryList(QDir::Files), QStringList{"GAIN_TABLE.BIN"});
  EXPECT_EQ(folder.Read("out/GAIN_TABLE.BIN"), GainTableFile(6, 5));

  // Nor does a save of one file make a second beside it: it says which name to take.
  const auto saved = RunTool({"gain", folder.Path("stock/gain_table.bin"), "--set", "1=2", "-o",
                              folder.Path("out/Gain_Table.bin")});
  EXPECT_EQ(saved.exit_code, 1);
  EXPECT_NE(saved.err.find("Gain_Table.bin: the folder holds GAIN_TABLE.BIN, the same name in "
                           "another case"),
            std::string::npos)
      << saved.err;
  EXPECT_EQ(QDir(folder.Path("out")).entryList(QDir::Files), QStringList{"GAIN_TABLE.BIN"});
}

// What a user is told: a long name of a set cut, a number too large said to be so, a folder
// path past the system's limit said to be too long, the files a set saved when the output then
// fails, and the colours scheme --colour takes.
TEST(SeemtoolFolders, MessagesSayWhatWentWrong) {
  TestFolder folder;
  const QString handset = Handset(folder, "handset", 3, 1);
  const std::string long_name(5000, 'a');
  const QString named = folder.Write(
      "named.json", QByteArray::fromStdString("{\"files\": [{\"name\": \"" + long_name +
                                              "\", \"kind\": \"gain\", \"changes\": []}]}"));
  const auto unmatched = RunTool({"apply", handset, named, "-o", handset});
  EXPECT_EQ(unmatched.exit_code, 1);
  EXPECT_NE(unmatched.err.find("\"" + std::string(40, 'a') + "\u2026\": "), std::string::npos)
      << unmatched.err.substr(0, 300);
  EXPECT_LT(unmatched.err.size(), 1000u);

  const QString huge = folder.Write(
      "huge.json", QByteArray("{\"kind\": \"gain\", \"changes\": [{\"key\": \"earpiece-volume\", "
                              "\"field\": \"Earpiece Volume\", \"offset\": 13, \"bit\": null, "
                              "\"before\": 1e400, \"after\": 6}]}"));
  const auto too_large = RunTool({"apply", handset + "/gain_table.bin", huge, "-o", "-"});
  EXPECT_EQ(too_large.exit_code, 2);
  EXPECT_NE(too_large.err.find("the number 1e400 is too large"), std::string::npos)
      << too_large.err;
  EXPECT_EQ(too_large.err.find("not JSON"), std::string::npos) << too_large.err;

  const QString too_long = handset + "/" + QString(300, 'x') + "/";
  for (const QStringList& command :
       {QStringList{"check", too_long}, QStringList{"apply", too_long, named, "-o", handset}}) {
    const auto refused = RunTool(command);
    EXPECT_EQ(refused.exit_code, 1) << refused.err;
    EXPECT_NE(refused.err.find("File name too long"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find("no kind"), std::string::npos) << refused.err;
  }

  const QString tuned = Handset(folder, "tuned", 6, 2);
  ASSERT_EQ(RunShell("$T diff '" + handset + "' '" + tuned + "' --json > '" +
                     folder.Path("set.json") + "'")
                .exit_code,
            3);
  const auto closed = RunShell("$T apply '" + handset + "' '" + folder.Path("set.json") + "' -o '" +
                               handset + "' >&-");
  EXPECT_EQ(closed.exit_code, 1);
  EXPECT_NE(closed.err.find("could not write to standard output"), std::string::npos) << closed.err;
  for (const char* name : {"/gain_table.bin was saved", "/SPCOLOR.SCH was saved"}) {
    EXPECT_NE(closed.err.find(handset.toStdString() + name), std::string::npos) << closed.err;
  }

  // The colours import takes, by name too.
  const auto navy =
      RunTool({"scheme", "--new", "--colour", "1=Navy", "-o", folder.Path("navy.sch")});
  EXPECT_EQ(navy.exit_code, 0) << navy.err;
  EXPECT_NE(RunTool({"scheme", folder.Path("navy.sch")}).out.find(" #000080 "), std::string::npos);
  const auto unknown =
      RunTool({"scheme", "--new", "--colour", "1=Navvy", "-o", folder.Path("navy.sch")});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_NE(unknown.err.find("a colour is #RRGGBB or one of the sixteen colours' names, not "
                             "\"Navvy\""),
            std::string::npos)
      << unknown.err;
}

}  // namespace
