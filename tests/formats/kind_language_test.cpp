// Kinds described in a file: the language, every rule that refuses a description, the folders
// they are read from, and a described kind going through everything a built-in one does.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "formats/checks.h"
#include "formats/document.h"
#include "formats/kind_language.h"
#include "formats/kinds.h"
#include "formats/patch.h"
#include "formats/text_form.h"
#include "seemio/changes.h"
#include "tests/formats/ringer_kind.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using formats::ControlKind;
using formats::Field;
using formats::FieldType;

const std::string kRinger(kinds_testing::kRingerDescription);

// The ringer's text with `line` (1-based) replaced, or with `extra` added at the end.
std::string Changed(int line, const std::string& with, const std::string& extra = "") {
  std::string text;
  int at = 1;
  std::size_t from = 0;
  while (from < kRinger.size()) {
    const std::size_t end = kRinger.find('\n', from);
    const std::string each = kRinger.substr(from, end - from);
    text += (at == line ? with : each) + "\n";
    from = end + 1;
    ++at;
  }
  return text + extra;
}

std::string RefusalOf(const std::string& text, const formats::TakenNames& taken = {}) {
  try {
    formats::ReadDescription(text, "ringer.toml", taken);
  } catch (const formats::DescriptionError& error) {
    return error.what();
  }
  return {};
}

TEST(KindLanguage, TheExampleDescribesEachSortOfField) {
  const formats::Format ringer(formats::ReadDescription(kRinger, "ringer.toml"));
  EXPECT_EQ(ringer.Name(), "ringer");
  EXPECT_EQ(ringer.Title(), "Ringer Settings");
  EXPECT_TRUE(ringer.Owns("0123_0001.SEEM"));
  const std::vector<Field>& fields = ringer.Description().fields;
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0].control_kind, ControlKind::kCheckBox);
  EXPECT_EQ(fields[0].bits, std::vector<int>{2});
  EXPECT_EQ(fields[1].control_kind, ControlKind::kSlider);
  EXPECT_EQ(fields[1].max, 7);
  EXPECT_EQ(fields[2].control_kind, ControlKind::kComboBox);
  EXPECT_EQ(fields[2].choices.size(), 3u);
  EXPECT_EQ(fields[3].control_kind, ControlKind::kLineEdit);
  EXPECT_EQ(fields[3].size, 12u);
  EXPECT_EQ(fields[3].group, "Owner");
  ASSERT_EQ(ringer.Description().groups.size(), 1u);

  // A file of the kind: each field reads as its control shows it.
  const std::string record = kinds_testing::RingerRecord();
  Bytes file(record.begin(), record.end());
  formats::Document document(ringer);
  document.Load(file);
  EXPECT_EQ(document.Get(fields[0]), formats::Value(true));
  EXPECT_EQ(document.Get(fields[1]), formats::Value(std::int64_t{3}));
  EXPECT_EQ(document.Get(fields[2]), formats::Value(std::string("Soft")));
  EXPECT_EQ(document.Get(fields[3]), formats::Value(std::string("Alice")));
  // Set as a user sets them: only the field's own bits and bytes change.
  EXPECT_EQ(document.Set(fields[0], false), "");
  EXPECT_EQ(document.Set(fields[2], std::string("Vibrate")), "");
  EXPECT_EQ(document.Set(fields[3], std::string("Bob")), "");
  Bytes want = file;
  want[4] = 0x80;
  want[6] = 2;
  want[8] = 'B';
  want[9] = 'o';
  want[10] = 'b';
  want[11] = 0;
  want[12] = 0;
  EXPECT_EQ(Bytes(document.Bytes().begin(), document.Bytes().end()), want);
  // A choice takes its labels and their numbers; a number beyond the slider, a label it does
  // not have and a name longer than the field are refused.
  EXPECT_EQ(document.Set(fields[2], std::int64_t{0}), "");
  EXPECT_EQ(document.Get(fields[2]), formats::Value(std::string("Loud")));
  EXPECT_NE(document.Set(fields[1], std::int64_t{8}), "");
  EXPECT_NE(document.Set(fields[2], std::string("Quiet")), "");
  EXPECT_NE(document.Set(fields[2], std::int64_t{9}), "");
  EXPECT_NE(document.Set(fields[3], std::string(13, 'x')), "");
}

// Every rule that refuses a description names the file, the line and the rule.
TEST(KindLanguage, EveryRuleRefusesTheDescriptionAsAWhole) {
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"kind = \"x\"\ntitle = ", "ringer.toml: line 2: not TOML"},
      // What the TOML reader once took for impossible: a key starting with '~', and a letter
      // where a space may stand.
      {"[~kind]]", "ringer.toml: line 1: not TOML"},
      {"kind = \"x\"\ntitle \u00E9= 1", "ringer.toml: line 2: not TOML"},
      {Changed(12, "min = 2"), "ringer.toml: line 12: \"min\" is no member of a switch"},
      {Changed(12, "bitt = 2"), "ringer.toml: line 12: a field has no member \"bitt\""},
      {Changed(5, "sise = 24"), "ringer.toml: line 5: a description has no member \"sise\""},
      {Changed(12, ""), "ringer.toml: line 7: the field \"silent-mode\" has no \"bit\""},
      {Changed(4, ""), "ringer.toml: the description has no \"files\""},
      {Changed(33, "byte = 0x10"),
       "line 34: the field \"owner-name\" reaches byte 0x1B, past the "
       "record's 24 bytes"},
      {Changed(18, "byte = 0x04"),
       "line 14: the field \"ring-volume\" shares bit 2 of byte 0x04 "
       "with the field \"silent-mode\" (line 7)"},
      {Changed(15, "key = \"silent-mode\""),
       "line 15: the key \"silent-mode\" is given twice (first on line 7)"},
      {Changed(2, "kind = \"gain\""), "line 2: the kind name \"gain\" is a built-in kind's"},
      {Changed(4, "files = [\"GAIN_TABLE.BIN\"]"),
       "line 4: the file name \"GAIN_TABLE.BIN\" is already the gain kind's (built in)"},
      {Changed(19, "min = 8"),
       "line 19: \"min\" of the field \"ring-volume\" is 8, above its "
       "\"max\" of 7"},
      {Changed(20, "max = 256"),
       "line 20: \"max\" of the field \"ring-volume\" is 256, outside "
       "0 to 255"},
      {Changed(27, "values = { 0 = \"Loud\", 300 = \"Soft\" }"),
       "line 27: the choice value \"300\" of the field \"ring-style\" is outside 0 to 255"},
      {Changed(27, "values = { 0 = \"Loud\", 1 = \"Loud\" }"),
       "line 27: the label \"Loud\" is given twice in the field \"ring-style\""},
      {Changed(12, "bit = 8"), "line 12: bit 8 of the field \"silent-mode\" is outside 0 to 7"},
      {Changed(34, "length = 0"), "line 34: the text \"owner-name\" has a length of 0"},
      {Changed(5, "size = 0"), "line 5: a size of 0 bytes; a record is 1 to 65536 bytes"},
      {Changed(5, "size = 65537"), "line 5: a size of 65537 bytes"},
      {Changed(2, "kind = \"ring tone\""), "line 2: the kind \"ring tone\" is not a name"},
      {Changed(10, "type = \"slider\""), "line 10: the type \"slider\" is none of switch"},
      {Changed(4, "files = [\"../0123_0001.seem\"]"),
       "line 4: the file name \"../0123_0001.seem\" "
       "is not a plain file name"},
      {Changed(8, "key = \"length\""), "line 8: the key \"length\" is not a name"},
      {Changed(11, "byte = \"4\""),
       "line 11: \"byte\" of the field \"silent-mode\" is a whole number"},
  };
  for (const auto& c : cases) {
    const std::string refusal = RefusalOf(
        c.text, formats::TakenNames{[](std::string_view name) {
                                      return name == "gain" ? std::string("a built-in kind's") : "";
                                    },
                                    [](std::string_view name) {
                                      return formats::SameFileName(name, "gain_table.bin")
                                                 ? std::string("already the gain kind's (built in)")
                                                 : "";
                                    }});
    EXPECT_NE(refusal.find(c.says), std::string::npos)
        << "wanted: " << c.says << "\ngot: " << refusal;
  }
  EXPECT_EQ(RefusalOf(kRinger), "");
}

// The built-in kinds are written in the same language and read by the same loader.
TEST(KindLanguage, BuiltInKindsAreDescriptions) {
  for (const char* name : {"features", "options", "gain"}) {
    EXPECT_NO_THROW(formats::BuiltInDescription(name)) << name;
  }
  EXPECT_EQ(formats::FeatureBits().Description().fields.size(), 63u);
  EXPECT_EQ(formats::GainTable().Description().fields[0].screen_caption, "Earpiece Volume: ");
  const std::optional<Field> option = formats::StartupOptions().Find(
      "custom-outer-lcd-text", formats::StartupOptions().BufferOf({}));
  ASSERT_TRUE(option);
  EXPECT_EQ(option->on_value, 1);
  EXPECT_EQ(option->off_value, 2);
}

// A scratch folder of descriptions, the program's folders pointing at it while it lives.
class KindFolder : public testing_support::ScratchFolder {
 public:
  ~KindFolder() { formats::ReadDescribedKinds({}); }
  void Write(const std::string& name, std::string_view text) const {
    ScratchFolder::Write(name, Bytes(text.begin(), text.end()));
  }
};

TEST(KindLanguage, FoldersAreReadAndARefusedDescriptionStopsNothing) {
  KindFolder folder;
  folder.Write("a-ringer.toml", kRinger);
  // Another kind, under another name: one with a bit out of range, one claiming the ringer's
  // file in other letters.
  const auto renamed = [](std::string text) {
    return text.replace(text.find("\"ringer\""), 8, "\"bell\"");
  };
  std::string broken = renamed(Changed(12, "bit = 9"));
  broken.replace(broken.find("[\"0123"), 6, "[\"0124");
  folder.Write("b-broken.toml", broken);
  folder.Write("c-twin.toml", renamed(Changed(4, "files = [\"0123_0001.SEEM\"]")));
  folder.Write("notes.txt", "not a description");
  formats::ReadDescribedKinds({folder.Path()});
  const formats::Format* ringer = formats::FormatNamed("ringer");
  ASSERT_NE(ringer, nullptr);
  EXPECT_EQ(formats::FormatForFile("0123_0001.seem"), ringer);
  EXPECT_EQ(formats::KindSource(*ringer), (folder.Path() / "a-ringer.toml").string());
  EXPECT_EQ(formats::KindSource(formats::GainTable()), "");
  const auto left_out = formats::LeftOutKinds();
  ASSERT_EQ(left_out.size(), 2u);
  EXPECT_NE(left_out[0].reason.find("b-broken.toml: line 12: bit 9"), std::string::npos);
  EXPECT_NE(left_out[1].reason.find("already the ringer kind's"), std::string::npos);
  // Every built-in kind is there as ever.
  EXPECT_EQ(formats::FormatNamed("gain"), &formats::GainTable());
  EXPECT_EQ(formats::CheckDescriptionFile(folder.Path() / "a-ringer.toml"), "");
  EXPECT_NE(formats::CheckDescriptionFile(folder.Path() / "b-broken.toml"), "");
}

TEST(KindLanguage, TheFoldersFollowTheXdgBaseDirectoryRules) {
  const auto set = [](const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    value ? setenv(name, value, 1) : unsetenv(name);
#endif
  };
#ifdef _WIN32
  const fs::path config = "C:\\config";
#else
  const fs::path config = "/config";
#endif
  set("XDG_CONFIG_HOME", config.string().c_str());
  set("XDG_DATA_DIRS", "/a:relative:/b");
  std::vector<fs::path> folders = formats::KindFolders();
  ASSERT_GE(folders.size(), 1u);
  EXPECT_EQ(folders[0], config / "ferrowyn" / "kinds");
#ifndef _WIN32
  EXPECT_EQ(folders, (std::vector<fs::path>{"/config/ferrowyn/kinds", "/a/ferrowyn/kinds",
                                            "/b/ferrowyn/kinds"}));
  set("XDG_CONFIG_HOME", nullptr);
  set("XDG_DATA_DIRS", nullptr);
  set("HOME", "/home/u");
  folders = formats::KindFolders();
  EXPECT_EQ(folders, (std::vector<fs::path>{"/home/u/.config/ferrowyn/kinds",
                                            "/usr/local/share/ferrowyn/kinds",
                                            "/usr/share/ferrowyn/kinds"}));
#endif
}

// A described kind goes through the text form, the differences, patches and checks as a
// built-in one does; no byte outside the fields it names changes.
TEST(KindLanguage, ADescribedKindTravelsAsABuiltInOne) {
  formats::UseDescriptions({{"ringer.toml", kRinger}});
  ASSERT_NE(formats::FormatNamed("ringer"), nullptr);
  const formats::Format& ringer = *formats::FormatNamed("ringer");
  std::mt19937 random(36);
  for (int round = 0; round < 200; ++round) {
    const std::size_t length = round % 4 == 0 ? 7 + random() % 20 : 24 + random() % 10;
    Bytes a(length);
    for (auto& byte : a)
      byte = static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 8 : random());
    Bytes b = a;
    for (int n = 0; n < 4; ++n) b[random() % b.size()] = static_cast<std::uint8_t>(random() % 12);
    // The text form gives the file back.
    const formats::Imported imported = formats::ImportText(formats::ExportText(ringer, a));
    ASSERT_EQ(imported.bytes, a);
    // The patch diff prints gives B.
    formats::Document document(ringer);
    document.Load(a);
    const formats::PatchOutcome outcome = formats::ApplyPatch(
        document, formats::ParsePatch(formats::PatchText("ringer", ringer.Differences(a, b))),
        false);
    ASSERT_TRUE(outcome.Applied()) << outcome.refusals.front();
    ASSERT_EQ(Bytes(document.Bytes().begin(), document.Bytes().end()), b);
  }
  // The checks name the field of a number past its range and of a byte no label names.
  Bytes file(24, 0);
  file[5] = 9;
  file[6] = 7;
  const std::vector<formats::Finding> findings = formats::CheckFile(ringer, file, "0123_0001.seem");
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].key, "ring-volume");
  EXPECT_EQ(findings[0].text, "Ring Volume is 9; the editor shows and sets 0 to 7");
  EXPECT_EQ(findings[1].key, "ring-style");
  EXPECT_EQ(findings[1].text, "Ring Style holds 7, a value none of its labels names");
  // A short file is read; a field past its end cannot be changed.
  formats::Document short_file(ringer);
  short_file.Load(Bytes(10, 0));
  const std::optional<Field> owner = short_file.Find("owner-name");
  ASSERT_TRUE(owner);
  EXPECT_NE(short_file.Set(*owner, std::string("Al")), "");
  const std::optional<Field> silent = short_file.Find("silent-mode");
  EXPECT_EQ(short_file.Set(*silent, true), "");
  formats::UseDescriptions({});
}

}  // namespace
