/*
 * Checks how the differences between two versions of a file become rows of readable text, for the
 * startup options and for the LCD text record. Each case edits a copy of a common starting file
 * and compares the copy with it. Changes that a control shows come first, then changes in other
 * bytes, then a change of length.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/kinds.h"
#include "formats/seem_text.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Case {
  const char* name;
  std::function<void(Bytes&)> edit;
  std::vector<std::string> rows;
};

TEST(OptionChanges, ListsBoxesThenBytesThenLength) {
  const Case cases[] = {
      {"a box ticked", [](Bytes& b) { b[39] = 1; }, {"Custom Outer LCD Text: off \u2192 on"}},
      {"a box's byte between two values that both show off",
       [](Bytes& b) { b[39] = 0; },
       {"byte 0x27, bit 1: 1 \u2192 0"}},
      {"boxes in the window's order, then other bytes, then length",
       [](Bytes& b) {
         // Byte 10 lies before the bytes of the three boxes, yet its row comes after theirs.
         b[42] = 1;
         b[448] = 1;
         b[35] = 1;
         b[10] = 4;
         b.pop_back();
       },
       {"Custom Startup(/a/custwakeup.gif): off \u2192 on",
        "Splash Screen(On = Blue hellomoto; Off = Original hellomoto: off \u2192 on",
        "Lock phone on startup: off \u2192 on", "byte 0x0A, bit 2: 0 \u2192 1",
        "length: 460 \u2192 459"}},
  };
  Bytes before(460, 0);
  // The box shows 2 as off, like 0, and 1 as on. So 2 to 1 gives one box row although two bits
  // change, and 2 to 0 gives a row for bit 1.
  before[39] = 2;
  for (const Case& c : cases) {
    Bytes after = before;
    c.edit(after);
    EXPECT_EQ(seemio::ChangeTexts(formats::StartupOptions().Differences(before, after)), c.rows)
        << c.name;
  }
  Bytes after = before;
  after[39] = 1;
  const auto rows = formats::StartupOptions().Differences(before, after);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].offset, 39u);
  EXPECT_FALSE(rows[0].bit);
  // The row holds the state of the box, not the raw byte 1.
  EXPECT_EQ(rows[0].after, seemio::ChangeValue(true));
}

Bytes Record(const std::string& codes) {
  return display::EncodeSeemText(codes, display::kLcdTextRecord);
}

TEST(LcdTextChanges, ListsTheTextThenOtherBytesThenLength) {
  // "Caf\xE9" is one code shorter than "Hello", but the byte this frees gets no row of its own.
  const Case cases[] = {
      {"a new text",
       [](Bytes& b) { b = Record("World"); },
       {"Current LCD Text: Hello \u2192 World"}},
      {"8-bit codes shown as UTF-8",
       [](Bytes& b) { b = Record("Caf\xE9"); },
       {"Current LCD Text: Hello \u2192 Caf\u00E9"}},
      {"the fill after the text", [](Bytes& b) { b[33] = 0xFE; }, {"byte 0x21, bit 0: 1 \u2192 0"}},
      {"a longer file", [](Bytes& b) { b.push_back(0xFF); }, {"length: 34 \u2192 35"}},
  };
  const Bytes before = Record("Hello");
  for (const Case& c : cases) {
    Bytes after = before;
    c.edit(after);
    EXPECT_EQ(seemio::ChangeTexts(formats::LcdText().Differences(before, after)), c.rows) << c.name;
  }
}

}  // namespace
