#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/document.h"
#include "formats/kinds.h"
#include "formats/patch.h"
#include "formats/text_form.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// What reading `text` as a patch and applying it to a gain table refuses it with; empty when
// it is taken.
std::string RefusalOf(const std::string& text) {
  formats::Document gain(formats::GainTable());
  Bytes file(90, 4);
  file[13] = 3;
  gain.Load(file);
  try {
    const formats::Patch patch = formats::ParsePatch(text);
    const formats::PatchOutcome outcome = formats::ApplyPatch(gain, patch, false);
    return outcome.refusals.empty() ? "" : outcome.refusals.front();
  } catch (const formats::MalformedText& error) {
    return error.what();
  }
}

std::string Changes(const std::string& changes) {
  return "{\"kind\": \"gain\", \"changes\": [" + changes + "]}";
}

const std::string kEarpiece = "{\"key\": \"earpiece-volume\", \"before\": 3, \"after\": 4}";

// A member given twice is a malformed document, whichever of the two a reader would take:
// named with its line, and nothing of the patch is applied.
TEST(Patch, AMemberGivenTwiceIsRefused) {
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"{\"kind\": \"gain\", \"changes\": [], \"changes\": [" + kEarpiece + "]}",
       "the member \"changes\" is given twice (line 1)"},
      {"{\"kind\": \"gain\",\n\"changes\": [],\n\"kind\": \"features\"}",
       "the member \"kind\" is given twice (line 3)"},
      {Changes(kEarpiece + ",\n{\"key\": \"earpiece-volume\", \"before\": 4,\n\"after\": 5, "
                           "\"after\": 6}"),
       "changes[1]: the member \"after\" is given twice (line 3)"},
      {Changes("{\"key\": null, \"offset\": 13, \"bit\": 0, \"bit\": 1, \"before\": 1, "
               "\"after\": 0}"),
       "changes[0]: the member \"bit\" is given twice (line 1)"},
      {Changes("{\"key\": \"earpiece-volume\", \"field\": \"A\", \"field\": \"B\", \"before\": 3, "
               "\"after\": 4}"),
       "changes[0]: the member \"field\" is given twice (line 1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(RefusalOf(c.text), c.says) << c.text;
}

// However long a key, a kind or a value in the document, a message quotes a short piece of it.
TEST(Patch, AMessageQuotesAShortPieceOfTheDocument) {
  const std::string a(100000, 'a');
  const std::string shown = std::string(40, 'a') + "\u2026\"";
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {"{\"kind\": \"" + a + "\", \"changes\": []}", "kind: \"" + shown},
      {Changes("{\"key\": \"" + a + "\", \"before\": 1, \"after\": 2}"),
       "changes[0].key: a gain file has no field \"" + shown},
      {Changes("{\"key\": \"earpiece-volume\", \"before\": \"" + a + "\", \"after\": 4}"),
       "changes[0].before: a number from 0 to 255, not \"" + shown},
      {Changes("{\"key\": \"earpiece-volume\", \"before\": 3, \"after\": 0." + a.substr(0, 0) +
               std::string(100000, '5') + "}"),
       "changes[0].after: true, false, a whole number or a text, not 0." + std::string(38, '5') +
           "\u2026"},
      {"{\"" + a + "\": 1, \"kind\": \"gain\", \"changes\": [], \"kind\": 1}",
       "the member \"kind\" is given twice (line 1)"},
  };
  for (const auto& c : cases) {
    const std::string refusal = RefusalOf(c.text);
    EXPECT_EQ(refusal.find(c.says), 0u) << refusal.substr(0, 300);
    EXPECT_LT(refusal.size(), 200u) << refusal.substr(0, 300);
  }
}

// What a patch does not use is passed over whatever it holds; the changes are still read.
TEST(Patch, MembersNoPatchUsesArePassedOver) {
  const std::string deep = std::string(60, '[') + std::string(60, ']');
  const std::string text = "{\"notes\": [{}, {\"kind\": [1, {\"changes\": null}]}, " + deep +
                           "], \"kind\": \"gain\", \"changes\": [{\"key\": \"earpiece-volume\", "
                           "\"field\": {\"label\": [\"x\"]}, \"before\": 3, \"after\": 4, "
                           "\"extra\": [[], {}]}], \"more\": \"\"}";
  EXPECT_EQ(RefusalOf(text), "");
  const formats::Patch patch = formats::ParsePatch(text);
  ASSERT_EQ(patch.changes.size(), 1u);
  EXPECT_EQ(patch.changes[0].key, "earpiece-volume");
  EXPECT_EQ(patch.changes[0].after, formats::Value(std::int64_t{4}));
  // Nested beyond any patch is no patch, wherever it stands.
  EXPECT_EQ(RefusalOf("{\"notes\": " + std::string(70, '[') + std::string(70, ']') + "}"),
            "the document is not JSON: line 1, column 74: nested too deeply");
}

// A list that comes before the kind is read as one after it: each change kept, and the first
// fault, in the list's order, named once the kind is known.
TEST(Patch, AListBeforeTheKindIsReadAsOneAfterIt) {
  const std::string changes =
      "[{\"key\": \"length\", \"before\": 90, \"after\": 90}, {\"key\": null, \"offset\": 1, "
      "\"bit\": 0, \"before\": 0, \"after\": 1}, " +
      kEarpiece + "]";
  const formats::Patch patch =
      formats::ParsePatch("{\"changes\": " + changes + ", \"kind\": \"gain\"}");
  EXPECT_EQ(patch.kind, &formats::GainTable());
  ASSERT_EQ(patch.changes.size(), 3u);
  EXPECT_EQ(patch.changes[2].key, "earpiece-volume");
  const struct {
    std::string changes;
    const char* says;
  } cases[] = {
      {"[" + kEarpiece + ", {\"key\": \"volume\", \"before\": 1, \"after\": 2}]",
       "changes[1].key: a gain file has no field \"volume\""},
      {"[{\"key\": null, \"offset\": 5000, \"bit\": 0, \"before\": [], \"after\": 1}]",
       "changes[0].offset: a number from 0 to 1023 where \"key\" is null"},
      {"[{\"key\": \"menu.0.name\", \"before\": \"A\", \"after\": \"B\"}]",
       "changes[0].key: a gain file has no field \"menu.0.name\""},
      {"[" + kEarpiece + ", {\"key\": \"earpiece-volume\", \"before\": 4, \"after\": null}, 7]",
       "changes[1].after: true, false, a whole number or a text, not null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RefusalOf("{\"changes\": " + c.changes + ", \"kind\": \"gain\"}"), c.says)
        << c.changes;
    // The same list after the kind says the same.
    EXPECT_EQ(RefusalOf("{\"kind\": \"gain\", \"changes\": " + c.changes + "}"), c.says)
        << c.changes;
  }
}

// A patch saved with a byte-order mark is the same patch; no text at all is empty.
TEST(Patch, ByteOrderMarkAndEmptyText) {
  EXPECT_EQ(RefusalOf("\xEF\xBB\xBF" + Changes(kEarpiece)), "");
  for (const char* empty : {"", "\xEF\xBB\xBF", "\n  \n"}) {
    EXPECT_EQ(RefusalOf(empty), "the document is empty") << empty;
  }
  EXPECT_EQ(RefusalOf("\xEF\xBB\xBF{\"kind\"\n:"),
            "the document is not JSON: line 2, column 2: the text ends early");
  EXPECT_EQ(RefusalOf(std::string("{\"kind\": \"gain\"}\0{}", 19)),
            "the document is not JSON: line 1, column 17: a zero byte");
}

// A list longer than a change for each field, bit and the length changes something twice
// over; it is refused before it is kept.
TEST(Patch, AListLongerThanAKindCanHoldIsRefused) {
  const std::size_t most = 9 * formats::GainTable().Capacity() + 1;
  std::string changes;
  for (std::size_t n = 0; n <= most; ++n) {
    changes +=
        (n == 0 ? "" : ",") + std::string("{\"key\": \"length\", \"before\": 90, \"after\": 90}");
  }
  EXPECT_EQ(
      RefusalOf(Changes(changes))
          .find("changes[" + std::to_string(most) + "]: a patch of gain files holds at most " +
                std::to_string(most) + " changes"),
      0u);
  changes.resize(changes.rfind(",{"));
  EXPECT_EQ(RefusalOf(Changes(changes)), "");
}

}  // namespace
