// A handset's files as one set: check, diff and apply over folders, as a user runs them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>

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

}  // namespace
