// A patch carries the edit, the whole edit and nothing else: over random pairs of files of
// every kind, the patch `diff A B --json` prints, read back and applied to A, gives B byte for
// byte; applied again it changes nothing; and the Changes panel's rows of an edit name every
// bit the edit writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "formats/document.h"
#include "formats/kinds.h"
#include "formats/menu_file.h"
#include "formats/patch.h"
#include "seemio/changes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The lengths worth trying for a kind: its files' own, and short ones.
std::vector<std::size_t> Lengths(const formats::Format& kind) {
  if (kind.Name() == "menu") {
    const std::size_t record = menu::kRecordSize;
    return {menu::kHeaderSize, menu::kHeaderSize + 3 * record, menu::kHeaderSize + 5 * record + 7,
            menu::kHeaderSize + 40 * record};
  }
  if (kind.FixedSize()) return {*kind.FixedSize(), 3, *kind.FixedSize() - 1};
  return {3, 50, 130, 460};
}

// Bytes as a handset's files hold them often enough that fields read real values: runs of
// zeros and 0xFF, small numbers, letters, and anything at all.
std::uint8_t Plausible(std::mt19937& random) {
  switch (random() % 6) {
    case 0:
      return 0;
    case 1:
      return 0xFF;
    case 2:
      return static_cast<std::uint8_t>(random() % 9);
    case 3:
      return static_cast<std::uint8_t>('A' + random() % 26);
    default:
      return static_cast<std::uint8_t>(random());
  }
}

Bytes RandomFile(std::mt19937& random, std::size_t length) {
  Bytes file(length);
  for (std::uint8_t& byte : file) byte = Plausible(random);
  return file;
}

// B as A with a few bytes or bits changed, as one user's edit of the same handset's file.
Bytes Edited(std::mt19937& random, const Bytes& a) {
  Bytes b = a;
  const int edits = 1 + static_cast<int>(random() % 6);
  for (int n = 0; n < edits && !b.empty(); ++n) {
    std::uint8_t& byte = b[random() % b.size()];
    if (random() % 2) {
      byte = static_cast<std::uint8_t>(byte ^ (1u << (random() % 8)));
    } else {
      byte = Plausible(random);
    }
  }
  return b;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  char digits[4];
  for (const std::uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X ", byte);
    text += digits;
  }
  return text;
}

// Carries diff(a, b) to a through the patch's text; gives what the document then holds, or
// the refusal.
std::string Carried(const formats::Format& kind, const Bytes& a, const Bytes& b, Bytes& made) {
  const std::string text = formats::PatchText(kind.Name(), kind.Differences(a, b));
  formats::Document document(kind);
  document.KeepHistory(false);
  document.Load(a);
  const formats::Patch patch = formats::ParsePatch(text);
  const formats::PatchOutcome outcome = formats::ApplyPatch(document, patch, false);
  if (!outcome.Applied()) return outcome.refusals.front() + "\n" + text;
  made.assign(document.Bytes().begin(), document.Bytes().end());
  // Applied again, the patch finds every change made already and changes nothing.
  const formats::PatchOutcome again = formats::ApplyPatch(document, patch, false);
  if (!again.Applied() || again.applied != 0) return "applied twice it changed the file\n" + text;
  return {};
}

TEST(PatchRoundTrip, DiffAppliedToAGivesBByteForByte) {
  std::mt19937 random(20261218);
  for (const formats::Format* kind : formats::AllFormats()) {
    int tries = 0;
    for (const std::size_t length : Lengths(*kind)) {
      for (int round = 0; round < 60; ++round, ++tries) {
        const Bytes a = RandomFile(random, length);
        const Bytes b = round % 2 ? RandomFile(random, length) : Edited(random, a);
        Bytes made;
        try {
          const std::string refusal = Carried(*kind, a, b, made);
          ASSERT_EQ(refusal, "") << kind->Name() << " A: " << Hex(a) << "\nB: " << Hex(b);
        } catch (const std::exception& error) {
          FAIL() << kind->Name() << ": " << error.what() << "\nA: " << Hex(a) << "\nB: " << Hex(b);
        }
        // A kind whose files are completed from a new file's bytes holds B completed.
        const Bytes want = kind->Image(b);
        ASSERT_EQ(Hex(made), Hex(want)) << kind->Name() << " A: " << Hex(a);
        ASSERT_TRUE(kind->Differences(b, b).empty()) << kind->Name();
      }
    }
    EXPECT_GT(tries, 0) << kind->Name();
  }
}

// The rows of the issue's own pairs, as `diff` and the Changes panel list them.
TEST(PatchRoundTrip, AByteAFieldDoesNotDecideTravelsWhole) {
  const formats::Format& features = formats::FeatureBits();
  Bytes a(130, 0);
  Bytes b = a;
  a[0x44] = 0x10;  // Engineering Menu on: bit 4
  b[0x44] = 0x20;  // off, with bit 5 set, which the field writes but does not show
  std::vector<std::string> rows = seemio::ChangeTexts(features.Differences(a, b));
  EXPECT_EQ(rows, (std::vector<std::string>{"Engineering Menu: on \u2192 off",
                                            "byte 0x44: 10 \u2192 20"}));
  // A bit no changed field writes stays a row of its own.
  a[3] = 0x20;  // Inbox on
  b[3] = 0x01;  // Inbox off, and bit 0, which no field shows
  rows = seemio::ChangeTexts(features.Differences(a, b));
  EXPECT_EQ(rows,
            (std::vector<std::string>{"Inbox: on \u2192 off", "Engineering Menu: on \u2192 off",
                                      "byte 0x03, bit 0: 0 \u2192 1", "byte 0x44: 10 \u2192 20"}));
  // An option's byte is off for every value but its tick: 1 to 7 is the field and the byte.
  const formats::Format& options = formats::StartupOptions();
  Bytes on(460, 0);
  Bytes seven = on;
  on[35] = 1;
  seven[35] = 7;
  EXPECT_EQ(seemio::ChangeTexts(options.Differences(on, seven)),
            (std::vector<std::string>{"Custom Startup(/a/custwakeup.gif): on \u2192 off",
                                      "byte 0x23: 01 \u2192 07"}));
}

// The Changes panel names every bit a field's change writes.
TEST(PatchRoundTrip, AFieldRowNamesEveryBitItWrites) {
  formats::Document document(formats::FeatureBits());
  document.Load(Bytes(130, 0));
  const std::optional<formats::Field> field = document.Find("engineering-menu");
  ASSERT_TRUE(field);
  ASSERT_EQ(document.Set(*field, true), "");
  const std::vector<seemio::Change> rows = document.Changes();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(seemio::ChangePlace(rows[0]), "0x44, bits 4, 5, 7");
  EXPECT_EQ(seemio::ChangeText(rows[0]), "Engineering Menu: off \u2192 on");
}

// Values a real file held are carried, though the editor's controls would not set them: a
// level of 119, a menu name that fills its sixteen bytes, a display text of 26 characters
// running on past its record. A value no file of the kind can hold is a fault of the patch.
TEST(PatchRoundTrip, ValuesAFileHeldAreCarried) {
  Bytes quiet(90, 0);
  Bytes loud = quiet;
  loud[13] = 119;
  Bytes short_name(menu::kHeaderSize + 2 * menu::kRecordSize, 0);
  Bytes long_name = short_name;
  for (std::size_t i = 0; i < menu::kNameFieldSize; ++i) {
    long_name[menu::NameOffset(0) + i] = static_cast<std::uint8_t>('A' + i);
  }
  Bytes blank_text(90, 0);
  Bytes long_text = blank_text;
  for (std::size_t i = 0; i < 26; ++i) long_text[2 * i + 1] = 'W';
  const struct {
    const formats::Format* kind;
    Bytes a;
    Bytes b;
  } carried[] = {{&formats::GainTable(), quiet, loud},
                 {&formats::MenuTree(), short_name, long_name},
                 {&formats::LcdText(), blank_text, long_text}};
  for (const auto& c : carried) {
    Bytes made;
    EXPECT_EQ(Carried(*c.kind, c.a, c.b, made), "") << c.kind->Name();
    EXPECT_EQ(made, c.b) << c.kind->Name();
  }
  EXPECT_EQ(seemio::ChangeTexts(formats::LcdText().Differences(blank_text, long_text)).front(),
            "Current LCD Text:  \u2192 " + std::string(26, 'W'));

  const struct {
    const formats::Format* kind;
    std::string key;
    std::string after;
    const char* refusal;
  } refused[] = {
      {&formats::GainTable(), "earpiece-volume", "256", "changes[0].after: a number from 0 to 255"},
      {&formats::MenuTree(), "menu.0.name", "\"ABCDEFGHIJKLMNOPQ\"",
       "changes[0].after: \"ABCDEFGHIJKLMNOPQ\" has 17 characters; it holds at most 16"},
  };
  for (const auto& c : refused) {
    formats::Document document(*c.kind);
    document.Load(c.kind == &formats::MenuTree() ? short_name : quiet);
    const std::string text = "{\"kind\": \"" + std::string(c.kind->Name()) +
                             "\", \"changes\": [{\"key\": \"" + c.key +
                             "\", \"before\": " + (c.kind == &formats::MenuTree() ? "\"\"" : "0") +
                             ", \"after\": " + c.after + "}]}";
    try {
      formats::ApplyPatch(document, formats::ParsePatch(text), false);
      ADD_FAILURE() << text;
    } catch (const formats::MalformedText& error) {
      EXPECT_EQ(std::string(error.what()).find(c.refusal), 0u) << error.what();
    }
  }
}

// Both files of three bytes: the text they hold changes within them, and the patch says so.
TEST(PatchRoundTrip, AShortFilesTextTravelsWithinIt) {
  const formats::Format& lcd = formats::LcdText();
  const Bytes a = {0x00, 0x41, 0x00};
  for (const Bytes& b :
       {Bytes{0x00, 0x42, 0x00}, Bytes{0x00, 0x42, 0x43}, Bytes{0x07, 0x00, 0x00}}) {
    Bytes made;
    EXPECT_EQ(Carried(lcd, a, b, made), "");
    EXPECT_EQ(made, b);
  }
  // A patch made from longer files cannot put a text past this file's end; it says so and
  // writes nothing.
  formats::Document document(lcd);
  document.Load(a);
  const std::string text =
      "{\"kind\": \"lcd-text\", \"changes\": [{\"key\": \"lcd-text\", \"before\": \"A\", "
      "\"after\": \"HELLO\"}]}";
  const formats::PatchOutcome outcome =
      formats::ApplyPatch(document, formats::ParsePatch(text), false);
  ASSERT_FALSE(outcome.Applied());
  EXPECT_EQ(outcome.refusals.front(),
            "changes[0] (lcd-text): cannot change byte 3 (0x3): it lies beyond the end of this "
            "3-byte file");
  EXPECT_EQ(Bytes(document.Bytes().begin(), document.Bytes().end()), a);
}

}  // namespace
