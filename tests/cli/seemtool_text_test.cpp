#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <string>

#include "tests/cli/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::RunTool;
using testing_support::TestFolder;

const QString kGolden = QStringLiteral(GOLDEN_DIR);

QByteArray Golden(const QString& name) { return testing_support::ReadFile(kGolden + "/" + name); }

// Writes a file in a folder of its own, as each handset's files stand apart.
QString WriteIn(const TestFolder& folder, const QString& path, const QByteArray& bytes) {
  QDir().mkpath(folder.Path(path.section('/', 0, -2)));
  return folder.Write(path, bytes);
}

// Every sample file, exported and imported again, comes back byte for byte.
TEST(SeemtoolText, ExportAndImportGiveEveryFileBack) {
  TestFolder folder;
  for (const char* name : {"0032_0001.seem", "004a_0001.seem", "0061_0001.seem", "gain_table.bin",
                           "mma_ucp", "spcolor.sch"}) {
    const QString file = folder.Write(QString::fromUtf8(name), Golden(QString::fromUtf8(name)));
    const auto exported = RunTool({"export", file});
    ASSERT_EQ(exported.exit_code, 0) << name << exported.err;
    EXPECT_EQ(exported.out.rfind("{\n  \"kind\": ", 0), 0u) << name;
    const QString doc =
        folder.Write(QStringLiteral("doc.json"), QByteArray::fromStdString(exported.out));
    const auto imported = RunTool({"import", doc, "-o", folder.Path("back")});
    ASSERT_EQ(imported.exit_code, 0) << name << imported.err;
    EXPECT_EQ(folder.Read("back"), Golden(QString::fromUtf8(name))) << name;
  }
  // The kind comes from the name, or from --kind; a name of no kind needs --kind.
  const QString odd = folder.Write(QStringLiteral("backup.bin"), Golden("gain_table.bin"));
  EXPECT_EQ(RunTool({"export", odd}).exit_code, 2);
  EXPECT_EQ(RunTool({"export", odd, "--kind", "gain"}).exit_code, 0);
  EXPECT_EQ(RunTool({"export", odd, "--kind", "radio"}).exit_code, 2);
}

// diff makes a patch from two files; apply carries it to a third that holds the same "before"
// values, refuses one that does not, and changes nothing the second time.
TEST(SeemtoolText, APatchCarriesTheEditsToAnotherFile) {
  TestFolder folder;
  const QByteArray stock = Golden("gain_table.bin");
  const QString a = WriteIn(folder, "stock/gain_table.bin", stock);
  const QString b = folder.Path("mine/gain_table.bin");
  QDir().mkpath(folder.Path("mine"));
  ASSERT_EQ(RunTool({"gain", a, "--set", "1=6", "--set", "5=0", "-o", b}).exit_code, 0);
  const auto diff = RunTool({"diff", "gain", a, b, "--json"});
  ASSERT_EQ(diff.exit_code, 3);
  const QString patch = folder.Write("tweaks.json", QByteArray::fromStdString(diff.out));

  // A friend's file with the same levels and other bytes of its own.
  QByteArray friends = stock;
  friends[0] = 0x42;
  const QString target = WriteIn(folder, "friend/gain_table.bin", friends);
  const auto applied = RunTool({"apply", target, patch, "-o", target});
  ASSERT_EQ(applied.exit_code, 0) << applied.err;
  EXPECT_EQ(applied.out, "Earpiece Volume: 3 \u2192 6\nSystem Tone Volume: 5 \u2192 0\n");
  QByteArray expected = friends;
  expected[13] = 6;
  expected[78] = 0;
  EXPECT_EQ(folder.Read("friend/gain_table.bin"), expected);

  const auto again = RunTool({"apply", target, patch, "-o", target, "--json"});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.out, "{\"kind\": \"gain\", \"changes\": []}\n");
  EXPECT_EQ(folder.Read("friend/gain_table.bin"), expected);

  // A third file whose earpiece is at 2: refused, naming the field and what it holds.
  QByteArray third = stock;
  third[13] = 2;
  const QString other = WriteIn(folder, "third/gain_table.bin", third);
  const auto refused = RunTool({"apply", other, patch, "-o", other});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("changes[0] (earpiece-volume): holds 2 where the patch expects 3"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(folder.Read("third/gain_table.bin"), third);
  // --force sets it anyway.
  EXPECT_EQ(RunTool({"apply", other, patch, "-o", other, "--force"}).exit_code, 0);
  EXPECT_EQ(static_cast<int>(folder.Read("third/gain_table.bin")[13]), 6);
}

// The radio pair, a bit no field shows and the scheme's colours travel in patches too.
TEST(SeemtoolText, PatchesOfEveryFieldKind) {
  TestFolder folder;
  const QString a = WriteIn(folder, "a/0032_0001.seem", QByteArray(122, '\0'));
  QByteArray changed(122, '\0');
  changed[64] = 0x40;    // SIM Card chosen
  changed[0x2C] = 0x20;  // a bit no control shows
  const QString b = WriteIn(folder, "b/0032_0001.seem", changed);
  const QString patch = folder.Write(
      "p.json", QByteArray::fromStdString(RunTool({"diff", "features", a, b, "--json"}).out));
  const QString c = WriteIn(folder, "c/0032_0001.seem", QByteArray(122, '\0'));
  ASSERT_EQ(RunTool({"apply", c, patch, "-o", c}).exit_code, 0);
  EXPECT_EQ(folder.Read("c/0032_0001.seem"), changed);

  QByteArray scheme = Golden("spcolor.sch");
  const QString s = WriteIn(folder, "s/spcolor.sch", scheme);
  const QString t = folder.Path("t/spcolor.sch");
  QDir().mkpath(folder.Path("t"));
  ASSERT_EQ(RunTool({"scheme", s, "--colour", "3=#000080", "--name", "Day", "-o", t}).exit_code, 0);
  const QString scheme_patch = folder.Write(
      "s.json", QByteArray::fromStdString(RunTool({"diff", "scheme", s, t, "--json"}).out));
  const QString u = WriteIn(folder, "u/spcolor.sch", scheme);
  ASSERT_EQ(RunTool({"apply", u, scheme_patch, "-o", u}).exit_code, 0);
  EXPECT_EQ(folder.Read("u/spcolor.sch"), folder.Read("t/spcolor.sch"));
}

TEST(SeemtoolText, AMalformedPatchIsAUsageErrorAndWritesNothing) {
  TestFolder folder;
  const QString file = folder.Write("gain_table.bin", Golden("gain_table.bin"));
  const auto patch = [&](const char* text) { return folder.Write("p.json", QByteArray(text)); };
  const struct {
    const char* patch;
    const char* says;
  } cases[] = {
      {"{\"kind\": \"gain\", \"changes\": [", "not JSON"},
      {"{\"kind\": \"features\", \"changes\": []}", "a patch of features files"},
      {"{\"kind\": \"gain\", \"changes\": [{\"key\": \"volume\", \"before\": 1, \"after\": 2}]}",
       "changes[0].key"},
      {"{\"kind\": \"gain\", \"changes\": [{\"key\": \"earpiece-volume\", \"before\": 3, "
       "\"after\": 256}]}",
       "changes[0].after: a number from 0 to 255"},
      {"{\"kind\": \"gain\", \"changes\": [{\"key\": \"earpiece-volume\", \"before\": true, "
       "\"after\": 4}]}",
       "changes[0].before"},
      {"{\"kind\": \"gain\", \"changes\": [{\"key\": null, \"offset\": 5, \"bit\": 8, "
       "\"before\": 0, \"after\": 1}]}",
       "changes[0].bit: a number from 0 to 7, or null for the whole byte"},
      {"{\"kind\": \"gain\", \"changes\": [{\"key\": null, \"offset\": 5, \"before\": 0, "
       "\"after\": 256}]}",
       "changes[0]: a byte is a number from 0 to 255"},
      {"{\"kind\": \"gain\"}", "no list of \"changes\""},
      // The changes are read as they come; a document that is no patch is still named first,
      // and within the list the first fault, in the order a change is read.
      {"{\"changes\": [{\"before\": 1}], \"kind\": \"phone\"}", "is no kind of file"},
      {"{\"changes\": [{\"before\": 1}], \"kind\": \"gain\"}",
       "changes[0]: a change with \"before\" and \"after\""},
      {"{\"kind\": \"gain\", \"changes\": [{\"key\": null, \"offset\": 99999, \"bit\": 0, "
       "\"before\": [1], \"after\": 1}]}",
       "changes[0].offset: a number from 0 to 1023"},
      {"{\"kind\": \"gain\", \"changes\": [{\"key\": null, \"offset\": 99999, \"bit\": 0, "
       "\"before\": 0, \"after\": 1}, {\"key\": 7, \"before\": 1, \"after\": 2}]}",
       "changes[0].offset"},
  };
  for (const auto& c : cases) {
    const auto result = RunTool({"apply", file, patch(c.patch), "-o", folder.Path("out")});
    EXPECT_EQ(result.exit_code, 2) << c.patch;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_FALSE(folder.Exists("out"));
  }
}

// The text forms and patches a person meets: a field dropped by a filter, other bytes that
// contradict a field, a member given twice, a patch saved with a byte-order mark, an empty
// file. Each refusal writes nothing.
TEST(SeemtoolText, WhatATextFormOrPatchMustHoldToBeTaken) {
  TestFolder folder;
  const QByteArray stock = Golden("gain_table.bin");
  const QString file = folder.Write("gain_table.bin", stock);
  const std::string form = RunTool({"export", file}).out;
  const auto without = [&](const std::string& piece) {
    const std::size_t at = form.find(piece);
    const std::size_t start = form.rfind('\n', at) + 1;
    return form.substr(0, start) + form.substr(form.find('\n', at) + 1);
  };
  std::string contradicting = form;
  const std::string first = "\"0000: 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
  ASSERT_NE(contradicting.find(first), std::string::npos) << form;
  contradicting.replace(contradicting.find(first), first.size(),
                        "\"0000: 00 00 00 00 00 00 00 00 00 00 00 00 00 07");
  const std::string patch =
      "{\"kind\": \"gain\", \"changes\": [{\"key\": \"earpiece-volume\", \"before\": 3, "
      "\"after\": 6}]}";
  const struct {
    const char* command;
    std::string document;
    int exit_code;
    const char* says;
  } cases[] = {
      {"import", without("earpiece-volume"), 2,
       "fields: the field \"earpiece-volume\" is missing; a text form gives every field of its "
       "file"},
      {"import", contradicting, 1,
       "byte 0x0D is 07 in other_bytes, but fields[0] (earpiece-volume), 3, makes it 03; nothing "
       "was written"},
      {"apply",
       "{\"kind\": \"gain\", \"changes\": [],\n \"changes\": [{\"key\": "
       "\"earpiece-volume\", \"before\": 3, \"after\": 6}]}",
       2, "the member \"changes\" is given twice (line 2)"},
      {"apply", "", 2, "the document is empty"},
      {"import", "\n", 2, "the document is empty"},
      {"apply", "\xEF\xBB\xBF" + patch, 0, ""},
      {"import", "\xEF\xBB\xBF" + form, 0, ""},
  };
  for (const auto& c : cases) {
    const QString doc = folder.Write("doc.json", QByteArray::fromStdString(c.document));
    const QString out = folder.Path("out/gain_table.bin");
    QDir().mkpath(folder.Path("out"));
    QFile::remove(out);
    const auto result = std::string(c.command) == "import"
                            ? RunTool({"import", doc, "-o", out})
                            : RunTool({"apply", file, doc, "-o", out});
    EXPECT_EQ(result.exit_code, c.exit_code) << c.document << "\n" << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(folder.Exists("out/gain_table.bin"), c.exit_code == 0) << c.document;
  }
}

// check names each case, with exit 4 for warnings alone and 1 for an error.
TEST(SeemtoolText, CheckFindsWhatTheHandsetMayNotTake) {
  TestFolder folder;
  QByteArray clean(90, '\0');
  for (const int offset : {13, 25, 49, 73, 78}) clean[offset] = 4;
  QByteArray loud = clean;
  loud[49] = 12;
  QByteArray scheme = Golden("spcolor.sch");
  scheme[1] = 'X';
  QByteArray menu = QByteArray("HEADER1234");
  for (const int parent : {255, 0, 7}) {
    QByteArray record(22, '\0');
    record[1] = static_cast<char>(parent);
    record.replace(6, 4, "Name");
    menu += record;
  }
  const struct {
    const char* name;
    QByteArray bytes;
    int exit_code;
    const char* says;
  } cases[] = {
      {"gain_table.bin", clean, 0, ""},
      {"gain_table.bin", loud, 4, "warning [speakerphone-volume]: Speakerphone Volume is 12"},
      {"gain.bin", clean, 2, "--kind"},
      {"spcolor.sch", scheme, 1, "error: The header is not SCH"},
      {"spcolor.sch", Golden("spcolor.sch").left(100), 4, "a colour scheme is 304 bytes"},
      {"spcolor.sch", Golden("spcolor.sch"), 4, "[style-name]: Style name holds the control"},
      {"mma_ucp", menu, 1, "error [menu.2.name]: Menu entry 3 names entry 8 as its parent"},
      {"mma_ucp", menu + "xyz", 1, "no whole record"},
      {"0061_0001.seem", Golden("0061_0001.seem").left(30), 4, "this record is 34 bytes"},
  };
  for (const auto& c : cases) {
    const QString file = folder.Write(QString::fromUtf8(c.name), c.bytes);
    const auto result = RunTool({"check", file});
    EXPECT_EQ(result.exit_code, c.exit_code) << c.says << "\n" << result.out << result.err;
    EXPECT_NE((result.out + result.err).find(c.says), std::string::npos)
        << result.out << result.err;
  }
  const QString named = folder.Write("backup.bin", clean);
  const auto other = RunTool({"check", named, "--kind", "gain", "--json"});
  EXPECT_EQ(other.exit_code, 4);
  EXPECT_NE(other.out.find("\"text\": \"The file is named backup.bin; files of this kind are "
                           "named gain_table.bin\""),
            std::string::npos)
      << other.out;
}

// Every command that writes says what it found in what it wrote, and still writes.
TEST(SeemtoolText, CommandsThatWriteTellTheirWarnings) {
  TestFolder folder;
  QByteArray loud(90, '\0');
  loud[49] = 12;
  const QString file = folder.Write("gain_table.bin", loud);
  const auto result = RunTool({"gain", file, "--set", "1=2", "-o", file});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(
      result.err.find("seemtool: warning: " + file.toStdString() + ": Speakerphone Volume is 12"),
      std::string::npos)
      << result.err;
  EXPECT_EQ(static_cast<int>(folder.Read("gain_table.bin")[13]), 2);
}

// A value no field of its kind can take (a name with a character that has no 8-bit code) is a
// fault of the patch, whatever the file holds: exit 2, the value named, nothing written.
TEST(SeemtoolText, AValueTheFieldCannotTakeIsAMalformedPatch) {
  TestFolder folder;
  const QString file = folder.Write("mma_ucp", Golden("mma_ucp"));
  const struct {
    const char* after;
    const char* says;
  } cases[] = {
      {"A\\u0100B", "holds the character '\xC4\x80' (U+0100), which has no 8-bit code"},
      {"e\\u0301", "holds the character U+0301, which has no 8-bit code"},
  };
  for (const auto& c : cases) {
    const QString patch = folder.Write(
        "p.json", QByteArray("{\"kind\": \"menu\", \"changes\": [{\"key\": \"menu.1.name\", "
                             "\"before\": \"Esc\\u001b[31mred\", \"after\": \"") +
                      c.after + "\"}]}");
    const auto result = RunTool({"apply", file, patch, "-o", folder.Path("out")});
    EXPECT_EQ(result.exit_code, 2) << c.after << result.err;
    EXPECT_NE(result.err.find("changes[0].after: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_FALSE(folder.Exists("out"));
  }
}

}  // namespace
