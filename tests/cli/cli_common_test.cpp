#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "seemio/codes.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::TestFolder;

// The file read, its document set to hold `text`, as a command would save it.
formats::DocumentFile& Holding(formats::DocumentFile& file, const char* text) {
  const std::vector<std::uint8_t> bytes(text, text + std::char_traits<char>::length(text));
  file.Doc().Restore(bytes);
  return file;
}

// The tool reads and saves within one run, so the change in between is made here, between the
// read the command keeps and its save.
TEST(CliSave, RefusesToReplaceAFileChangedSinceItWasReadUnlessForced) {
  TestFolder folder;
  const std::string file = folder.Write("f.seem", QByteArray("before")).toStdString();
  cli::CommonOptions options;
  options.out = file;
  formats::DocumentFile read = cli::ReadDocument(formats::FeatureBits(), file);

  folder.Write("f.seem", QByteArray("edited elsewhere"));
  EXPECT_THROW(cli::Save(options, Holding(read, "mine")), cli::ContentError);
  EXPECT_EQ(folder.Read("f.seem"), QByteArray("edited elsewhere"));
  try {
    cli::Save(options, Holding(read, "mine"));
  } catch (const cli::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("changed on disk since it was read"),
              std::string::npos);
    EXPECT_NE(std::string(error.what()).find("--force"), std::string::npos);
  }

  options.force = true;
  cli::Save(options, Holding(read, "mine"));
  EXPECT_EQ(folder.Read("f.seem"), QByteArray("mine"));

  // Unchanged (the session saved it last), or another file: saved without a word.
  options.force = false;
  cli::Save(options, Holding(read, "again"));
  EXPECT_EQ(folder.Read("f.seem"), QByteArray("again"));
  options.out = folder.Path("other").toStdString();
  cli::Save(options, Holding(read, "copy"));
  EXPECT_EQ(folder.Read("other"), QByteArray("copy"));
}

TEST(CliText, ArgumentsMapToCodesAfterComposing) {
  const struct {
    const char* utf8;
    const char* codes;  // nullptr: refused with `message`
    const char* message;
  } cases[] = {
      {"Caf\xC3\xA9", "Caf\xE9", nullptr},
      {"\xEF\xBB\xBFName", "Name", nullptr},  // a byte-order mark is dropped
      {"Cafe\xCC\x81", "Caf\xE9", nullptr},   // e + U+0301 composes to U+00E9
      {"\xC2\x85\x7F", "\x85\x7F", nullptr},  // controls have codes
      {"a\xE2\x82\xAC", nullptr, "X holds the character '\xE2\x82\xAC' (U+20AC), which"},
      {"x\xCC\x81", nullptr, "holds the character U+0301,"},  // no composed form
      {"q\xCC\xA3", nullptr, "U+0323"},
      {"\xE9t\xE9", nullptr, "X is not valid UTF-8 text"},
      {"\xC0\xA0", nullptr, "not valid UTF-8"},      // overlong
      {"\xED\xA0\x80", nullptr, "not valid UTF-8"},  // a surrogate
      {"\xE2\x82", nullptr, "not valid UTF-8"},      // cut off
  };
  for (const auto& c : cases) {
    if (c.codes) {
      EXPECT_EQ(cli::Utf8ToCodes(c.utf8, "X"), c.codes) << c.utf8;
      continue;
    }
    try {
      cli::Utf8ToCodes(c.utf8, "X");
      ADD_FAILURE() << "taken: " << c.utf8;
    } catch (const cli::ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(cli::Utf8ToCodes(std::string_view("a\0b", 3), "X"), cli::ContentError);
}

TEST(CliText, TextOutputEscapesEveryControlCode) {
  std::string all;
  for (int code = 1; code < 256; ++code) all.push_back(static_cast<char>(code));
  const std::string shown = cli::ShownText(all);
  for (int code = 1; code < 256; ++code) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
    const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    EXPECT_EQ(shown.find(escaped) != std::string::npos, control) << code;
  }
  EXPECT_EQ(cli::ShownText("a\x1B[1m\xE9"), "a\\x1B[1m\xC3\xA9");
}

// A backslash that would read as an escape shows as one, as the windows show it, so that a
// name typed as "A\x1B" and one holding a real ESC do not look alike; a message built of
// shown text keeps its backslashes, and showing it again changes nothing.
TEST(CliText, ABackslashThatReadsAsAnEscapeIsShownAsOne) {
  EXPECT_EQ(seemio::ShownText("\\x1B and \\u00e9 and \\x4 and \\n"),
            "\\x5Cx1B and \\x5Cu00e9 and \\x4 and \\n");
  EXPECT_NE(seemio::ShownText("A\\x1B"), seemio::ShownText("A\x1B"));
  const std::string shown = seemio::ShownText("A\x1B\\x1B\x85");
  EXPECT_EQ(shown, "A\\x1B\\x5Cx1B\\x85");
  EXPECT_EQ(seemio::ShownMessage(shown), shown);
  EXPECT_EQ(seemio::ShownMessage("\"\\u001b\x1B\""), "\"\\u001b\\x1B\"");
}

TEST(CodesModel, EveryCodeMapsToUtf8AndBack) {
  std::string all;
  for (int code = 1; code < 256; ++code) all.push_back(static_cast<char>(code));
  const std::string utf8 = seemio::CodesToUtf8(all);
  EXPECT_TRUE(seemio::IsUtf8(utf8));
  EXPECT_EQ(seemio::Utf8ToCodes(utf8, "T"), all);
  EXPECT_EQ(seemio::CodesToUtf8("\xE9"), "\xC3\xA9");
  try {
    seemio::Utf8ToCodes("\xF0\x9F\x98\x80", "The text");
    ADD_FAILURE();
  } catch (const seemio::CodesError& error) {
    EXPECT_EQ(error.Character(), U'\U0001F600');
    EXPECT_FALSE(error.NotUtf8());
    EXPECT_STREQ(error.what(),
                 "The text holds the character '\xF0\x9F\x98\x80' (U+1F600), which has no 8-bit "
                 "code");
  }
  EXPECT_EQ(seemio::ShownCharacter(0), "U+0000");
  EXPECT_EQ(seemio::ShownCharacter(0xFEFF), "U+FEFF");
}

TEST(CliJson, KeepsKeyOrderAndEscapesControlsAsJson) {
  formats::JsonWriter json;
  json.BeginObject()
      .Field("z", "q\"\\/\x01\x1B\n\t\r\x7F\xC3\xA9")
      .Field("a", 5)
      .Key("list")
      .BeginArray()
      .Bool(true)
      .Number(-3)
      .EndArray()
      .EndObject();
  EXPECT_EQ(json.Text(),
            "{\"z\": \"q\\\"\\\\/\\u0001\\u001b\\n\\t\\r\x7F\xC3\xA9\", \"a\": 5, \"list\": [true, "
            "-3]}");
}

}  // namespace

namespace {

std::vector<std::string> SubcommandNames(CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands({})) names.push_back(command->get_name());
  return names;
}

// A command line naming a command builds only that command's group; the table that picks the
// group must name every command the groups add, or a command would be missing from it.
TEST(CliCommands, TheTableOfGroupsNamesEveryCommandInHelpOrder) {
  int exit_code = 0;
  CLI::App all;
  cli::AddCommands(all, exit_code, "--help");
  const std::vector<std::string_view> listed = cli::CommandNames();
  EXPECT_EQ(SubcommandNames(all), std::vector<std::string>(listed.begin(), listed.end()));

  for (const std::string_view name : listed) {
    CLI::App one;
    cli::AddCommands(one, exit_code, name);
    const std::vector<std::string> added = SubcommandNames(one);
    EXPECT_NE(std::find(added.begin(), added.end(), name), added.end()) << name;
    EXPECT_LT(added.size(), listed.size()) << name;
  }
}

}  // namespace
