// Kinds described in a file, on the command line: listed, checked, shown and set as any kind,
// and carried through text forms, differences, patches and checks; a description left out is
// named and stops nothing.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>

#include "tests/cli/run_tool.h"
#include "tests/formats/ringer_kind.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::RunTool;
using testing_support::TestFolder;

const QByteArray kRinger =
    QByteArray::fromStdString(std::string(kinds_testing::kRingerDescription));

// A user's configuration folder holding the ringer's description (and a broken one), which
// every seemtool the test runs reads.
class SeemtoolKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(config_.Path("ferrowyn/kinds"));
    config_.Write("ferrowyn/kinds/ringer.toml", kRinger);
    qputenv("XDG_CONFIG_HOME", config_.Path("").toUtf8());
    qputenv("XDG_DATA_DIRS", config_.Path("none").toUtf8());
  }
  void TearDown() override {
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_DIRS");
  }

  QString Ringer(const QByteArray& bytes) const { return files_.Write("0123_0001.seem", bytes); }
  // A file in a folder of its own, so that it keeps the kind's name.
  QString InFolder(const QString& folder, const QByteArray& bytes) const {
    QDir().mkpath(files_.Path(folder));
    return files_.Write(folder + QStringLiteral("/0123_0001.seem"), bytes);
  }
  static QByteArray File() { return QByteArray::fromStdString(kinds_testing::RingerRecord()); }

  TestFolder config_;
  TestFolder files_;
};

TEST_F(SeemtoolKinds, KindsListsEveryKindAndWhereItComesFrom) {
  const auto listed = RunTool({"kinds"});
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_NE(listed.out.find("gain: Gain table; gain_table.bin; 5 fields; built in\n"),
            std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("ringer: Ringer Settings; 0123_0001.seem; 4 fields; " +
                            config_.Path("ferrowyn/kinds/ringer.toml").toStdString()),
            std::string::npos)
      << listed.out;
  const auto json = RunTool({"kinds", "--json"});
  EXPECT_NE(json.out.find("{\"name\": \"ringer\", \"title\": \"Ringer Settings\", \"files\": "
                          "[\"0123_0001.seem\"], \"fields\": 4, \"source\": "),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("{\"name\": \"menu\", \"title\": \"Main menu\", \"files\": "
                          "[\"mma_ucp\"], \"fields\": null, \"source\": null}"),
            std::string::npos);

  // --check: 0 for one that would be taken, 2 with the reasons for one that would not.
  const QString good = files_.Write("good.toml", QByteArray(kRinger).replace("ringer", "bell"));
  EXPECT_EQ(RunTool({"kinds", "--check", good}).exit_code, 2);  // it owns the ringer's file
  const QString own = config_.Path("ferrowyn/kinds/ringer.toml");
  EXPECT_EQ(RunTool({"kinds", "--check", own}).exit_code, 0);
#ifndef _WIN32
  // Named through a link, the description read from the folder is still itself.
  const QString link = files_.Path("link.toml");
  ASSERT_TRUE(QFile::link(own, link));
  const auto linked = RunTool({"kinds", "--check", link});
  EXPECT_EQ(linked.exit_code, 0) << linked.err;
#endif
  const QString bad = files_.Write("bad.toml", QByteArray(kRinger)
                                                   .replace("bit = 2", "bit = 9")
                                                   .replace("\"ringer\"", "\"bell\"")
                                                   .replace("[\"0123", "[\"0124"));
  const auto checked = RunTool({"kinds", "--check", bad});
  EXPECT_EQ(checked.exit_code, 2);
  EXPECT_NE(checked.err.find("bad.toml: line 12: bit 9 of the field \"silent-mode\" is outside 0 "
                             "to 7"),
            std::string::npos)
      << checked.err;
}

TEST_F(SeemtoolKinds, ShowAndSetWorkForEveryKind) {
  const QString file = Ringer(File());
  const auto shown = RunTool({"show", file});
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(shown.out,
            "Silent Mode: on  [silent-mode]\nRing Volume: 3  [ring-volume]\n"
            "Ring Style: Soft  [ring-style]\nOwner Name: \"Alice\"  [owner-name]\n");
  // A built-in kind the same way.
  const QString gain = files_.Write("gain_table.bin", testing_support::GainTableFile(3, 6));
  EXPECT_NE(RunTool({"show", gain}).out.find("Earpiece Volume: 3  [earpiece-volume]"),
            std::string::npos);

  const QString out = files_.Path("out.seem");
  const auto set = RunTool({"set", file, "silent-mode=off", "ring-style=Vibrate", "owner-name=Bob",
                            "ring-volume=7", "--kind", "ringer", "-o", out});
  EXPECT_EQ(set.exit_code, 0) << set.err;
  QByteArray want = File();
  want[4] = '\x80';
  want[5] = 7;
  want[6] = 2;
  want.replace(8, 5, QByteArray("Bob\0\0", 5));
  EXPECT_EQ(files_.Read("out.seem"), want);

  // A key the kind lacks, or a value its field cannot take: exit 2, nothing written.
  const struct {
    QStringList words;
    int exit_code;
    const char* says;
  } refused[] = {
      {{"ring-colour=1"}, 2, "a ringer file has no field \"ring-colour\""},
      {{"ring-volume=8"}, 2, "ring-volume: Ring Volume runs from 0 to 7"},
      {{"ring-style=Quiet"}, 2, "ring-style: Ring Style is one of \"Loud\" (0)"},
      {{"silent-mode=maybe"}, 2, "silent-mode: on or off"},
      {{"owner-name=ABCDEFGHIJKLM"}, 2, "has 13 characters; it holds at most 12"},
  };
  for (const auto& c : refused) {
    const QString refused_out = files_.Path("refused.seem");
    QStringList words = {"set", file};
    words << c.words << "-o" << refused_out;
    const auto result = RunTool(words);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.says << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_FALSE(files_.Exists("refused.seem"));
  }
  // A field past the end of a short file: exit 1.
  const QString short_file = InFolder(QStringLiteral("short"), File().left(10));
  const auto past =
      RunTool({"set", short_file, "owner-name=Bob", "-o", files_.Path("refused.seem")});
  EXPECT_EQ(past.exit_code, 1) << past.err;
  EXPECT_FALSE(files_.Exists("refused.seem"));
}

TEST_F(SeemtoolKinds, ADescribedKindTravelsThroughTextPatchesAndChecks) {
  const QString file = Ringer(File());
  QByteArray changed = File();
  changed[6] = 2;
  changed[20] = '\x55';  // a byte no field names
  const QString other = InFolder(QStringLiteral("b"), changed);
  const auto diff = RunTool({"diff", "ringer", file, other});
  EXPECT_EQ(diff.exit_code, 3);
  EXPECT_EQ(diff.out,
            "Ring Style: Soft \u2192 Vibrate\nbyte 0x14, bit 0: 0 \u2192 1\n"
            "byte 0x14, bit 2: 0 \u2192 1\nbyte 0x14, bit 4: 0 \u2192 1\n"
            "byte 0x14, bit 6: 0 \u2192 1\n");
  const QString patch = files_.Write(
      "p.json", QByteArray::fromStdString(RunTool({"diff", "ringer", file, other, "--json"}).out));
  const auto applied =
      RunTool({"apply", file, patch, "-o", files_.Path("applied.seem"), "--kind", "ringer"});
  EXPECT_EQ(applied.exit_code, 0) << applied.err;
  EXPECT_EQ(files_.Read("applied.seem"), changed);

  // The text form names a choice by its label and gives the file back.
  const auto exported = RunTool({"export", file});
  EXPECT_NE(exported.out.find("\"key\": \"ring-style\", \"label\": \"Ring Style\", \"offset\": 6, "
                              "\"size\": 1, \"value\": \"Soft\""),
            std::string::npos)
      << exported.out;
  const QString text = files_.Write("t.json", QByteArray::fromStdString(exported.out));
  EXPECT_EQ(RunTool({"import", text, "-o", files_.Path("imported.seem")}).exit_code, 0);
  EXPECT_EQ(files_.Read("imported.seem"), File());

  // The checks name the field.
  QByteArray odd = File();
  odd[5] = 9;
  odd[6] = 7;
  const auto checked = RunTool({"check", InFolder(QStringLiteral("odd"), odd)});
  EXPECT_EQ(checked.exit_code, 4);
  EXPECT_NE(checked.out.find("warning [ring-volume]: Ring Volume is 9; the editor shows and sets "
                             "0 to 7"),
            std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find("warning [ring-style]: Ring Style holds 7, a value none of its "
                             "labels names"),
            std::string::npos);
}

TEST_F(SeemtoolKinds, ALeftOutDescriptionIsNamedAndStopsNothing) {
  config_.Write("ferrowyn/kinds/zz-broken.toml", QByteArray("kind = \"x\"\nsize = ["));
  const QString gain = files_.Write("gain_table.bin", testing_support::GainTableFile(3, 6));
  const auto result = RunTool({"show", Ringer(File())});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.err.find("zz-broken.toml: line 2: not TOML"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("the description was left out"), std::string::npos);
  // A built-in kind's file is found without reading a description, by its own command or by
  // the command of every kind, and nothing is said of them.
  for (const char* command : {"gain", "show"}) {
    const auto built_in = RunTool({command, gain});
    EXPECT_EQ(built_in.exit_code, 0) << command;
    EXPECT_EQ(built_in.err, "") << command;
  }
  const auto listed = RunTool({"kinds"});
  EXPECT_NE(listed.out.find("left out: "), std::string::npos);
  EXPECT_EQ(listed.err, "");
}

}  // namespace
