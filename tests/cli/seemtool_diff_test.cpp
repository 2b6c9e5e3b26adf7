/*
 * Checks the tool's diff command from outside, on small files built byte by byte in a scratch
 * folder. Each test writes a before and an after file, runs the tool on them and compares the
 * whole output, as text rows or as JSON. The exit code carries the outcome: 0 for no differences,
 * 3 for differences, 1 for a file that cannot be used and 2 for a wrong command line.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include <string>

#include "tests/cli/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::RunTool;
using testing_support::TestFolder;

// Each kind with a pair of files whose differences are made by hand: a field, a byte no
// field shows, and (for some) a length difference. The text rows are the Changes panel's.
TEST(SeemtoolDiff, PrintsTheRowsOfEachKind) {
  QByteArray features(128, '\0');
  QByteArray features_after = features;
  // Offset 68 is 0x44 and 0x10 is bit 4, the Engineering Menu bit. The change is expected twice:
  // as the field's row and as a row for the whole byte.
  features_after[68] = '\x10';
  // 0x20 is bit 5 of a byte without a field, so it is reported by offset and bit.
  features_after[0x2C] = '\x20';
  features_after.append('\0');

  QByteArray options(460, '\0');
  // Both values are nonzero, yet 2 reads as off and 1 as on.
  options[39] = 2;
  QByteArray options_after = options;
  options_after[39] = 1;

  QByteArray gain(90, '\x04');
  QByteArray gain_after = gain;
  gain_after[49] = 6;
  // 4 and 5 differ only in bit 0, so the row names that bit instead of the two byte values.
  gain_after[2] = 5;

  QByteArray menu = QByteArray("HEADER1234") + QByteArray(22, '\0');
  // The entry starts after the 10-byte header. This byte is the same in both files and must give
  // no row.
  menu[10 + 1] = '\xFF';
  menu.replace(10 + 6, 5, "Games");
  QByteArray menu_after = menu;
  // The explicit length 5 counts the two zero bytes, which overwrite the "es" of "Games". Without
  // it the text would end at the first zero and the file would shrink by two bytes.
  menu_after.replace(10 + 6, 5, "Fun\0\0", 5);

  QByteArray scheme(304, '\0');
  // A colour is stored red, green, blue, then an extra byte: 00 00 80 is Navy, and FF 80 00 below
  // is #FF8000. The extra byte gets a row of its own.
  scheme[52 + 2] = '\x80';  // Navy
  QByteArray scheme_after = scheme;
  scheme_after[52] = '\xFF';
  scheme_after[53] = '\x80';
  scheme_after[54] = '\0';
  scheme_after[55] = 7;

  // Characters are 16-bit with the high byte first, so 0048 0069 is "Hi" and 00E9 is the accented
  // e.
  QByteArray text = QByteArray::fromHex("0048006900000000");
  QByteArray text_after = QByteArray::fromHex("004800E900000000");

  const struct {
    const char* kind;
    QByteArray before, after;
    std::string out;
  } cases[] = {
      {"features", features, features_after,
       "Engineering Menu: off \u2192 on\nbyte 0x2C, bit 5: 0 \u2192 1\nbyte 0x44: 00 \u2192 10\n"
       "length: 128 \u2192 129\n"},
      {"options", options, options_after, "Custom Outer LCD Text: off \u2192 on\n"},
      {"gain", gain, gain_after, "Speakerphone Volume: 4 \u2192 6\nbyte 0x02, bit 0: 0 \u2192 1\n"},
      {"menu", menu, menu_after, "menu entry 0: Games \u2192 Fun\n"},
      {"scheme", scheme, scheme_after,
       "Background Color Messages: Navy \u2192 #FF8000\n"
       "Extra of Background Color Messages: 0 \u2192 7\n"},
      {"lcd-text", text, text_after, "Current LCD Text: Hi \u2192 H\u00E9\n"},
  };
  TestFolder folder;
  for (const auto& c : cases) {
    const QString a = folder.Write(QStringLiteral("a.bin"), c.before);
    const QString b = folder.Write(QStringLiteral("b.bin"), c.after);
    const auto result = RunTool({"diff", c.kind, a, b});
    EXPECT_EQ(result.exit_code, 3) << c.kind << result.err;
    EXPECT_EQ(result.out, c.out) << c.kind;
    // A file compared with itself must print nothing at all, not even a heading.
    const auto same = RunTool({"diff", c.kind, a, a});
    EXPECT_EQ(same.exit_code, 0) << c.kind << same.err;
    EXPECT_EQ(same.out, "") << c.kind;
  }
}

// The features pair from the text test, now as JSON. A named field gives booleans, a lone bit
// gives 0 or 1, and a whole byte gives its decimal value with a null bit, so 0x10 appears as 16.
TEST(SeemtoolDiff, JsonTakesTheViewsForms) {
  TestFolder folder;
  QByteArray before(128, '\0');
  QByteArray after = before;
  after[68] = '\x10';
  after[0x2C] = '\x20';
  after.append('\0');
  const auto result =
      RunTool({"diff", "features", folder.Write("a", before), folder.Write("b", after), "--json"});
  EXPECT_EQ(result.exit_code, 3) << result.err;
  EXPECT_EQ(result.out,
            "{\"kind\": \"features\", \"changes\": ["
            "{\"key\": \"engineering-menu\", \"field\": \"Engineering Menu\", \"offset\": 68, "
            "\"bit\": 4, \"before\": false, \"after\": true}, "
            "{\"key\": null, \"field\": null, \"offset\": 44, \"bit\": 5, \"before\": 0, "
            "\"after\": 1}, "
            // Bits 5 and 7, which the field writes but does not show, travel with the byte.
            "{\"key\": null, \"field\": null, \"offset\": 68, \"bit\": null, \"before\": 0, "
            "\"after\": 16}, "
            "{\"key\": \"length\", \"field\": \"length\", \"offset\": null, \"bit\": null, "
            "\"before\": 128, \"after\": 129}]}\n");

  QByteArray name = QByteArray("HEADER1234") + QByteArray(22, '\0');
  // A control character in the name must not matter when the files are equal; JSON still prints
  // the object, with an empty list.
  name.replace(10 + 6, 2, "A\x01");
  const auto same = RunTool({"diff", "menu", folder.Write("m", name), folder.Path("m"), "--json"});
  EXPECT_EQ(same.exit_code, 0) << same.err;
  EXPECT_EQ(same.out, "{\"kind\": \"menu\", \"changes\": []}\n");
}

TEST(SeemtoolDiff, EscapesControlCharactersInText) {
  TestFolder folder;
  QByteArray before = QByteArray("HEADER1234") + QByteArray(22, '\0');
  before.replace(10 + 6, 1, "A");
  QByteArray after = before;
  // 0x1B and 0x85 lie in the two separate control ranges, below 0x20 and from 0x7F to 0x9F, and
  // both must come out as escapes.
  after.replace(10 + 6, 3, "A\x1B\x85");
  const auto result =
      RunTool({"diff", "menu", folder.Write("a", before), folder.Write("b", after)});
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.out, "menu entry 0: A \u2192 A\\x1B\\x85\n");
}

TEST(SeemtoolDiff, ExitCodesForFileAndUsageErrors) {
  TestFolder folder;
  const QString scheme = folder.Write("s.sch", QByteArray(304, '\0'));
  // One byte over the fixed 304, to show that the length must match exactly.
  const QString big = folder.Write("big.sch", QByteArray(305, '\0'));
  const QString tiny = folder.Write("tiny", QByteArray(4, '\0'));
  // The first three rows fail on the files themselves and give 1; an unknown kind or a single file
  // name is a usage error and gives 2.
  const struct {
    QStringList arguments;
    int code;
    const char* message;  // part of the error text
  } cases[] = {
      {{"diff", "scheme", scheme, big}, 1, "a colour scheme is 304 bytes"},
      {{"diff", "scheme", scheme, folder.Path("missing.sch")}, 1, "missing.sch"},
      {{"diff", "menu", tiny, tiny}, 1, "too short to hold the 10-byte header"},
      {{"diff", "colours", scheme, scheme}, 2, "colours"},
      {{"diff", "scheme", scheme}, 2, "B"},
  };
  for (const auto& c : cases) {
    const auto result = RunTool(c.arguments);
    EXPECT_EQ(result.exit_code, c.code) << c.arguments.join(' ').toStdString() << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Errors go to the error stream only, so a script reading the output sees no partial rows.
    EXPECT_EQ(result.out, "");
  }
  const auto help = RunTool({"diff", "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("seemtool diff features"), std::string::npos);
}

}  // namespace
