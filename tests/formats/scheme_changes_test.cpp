/*
 * Checks which rows the comparison of two colour scheme files yields, in content and in order.
 * Each case encodes a scheme to bytes, changes a copy at fixed offsets and compares the rows with
 * those expected. Entries lie four bytes apart from offset 52, three colour bytes and then an
 * extra, so entry 1 starts at 56.
 */
#include "formats/kinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/colour_scheme.h"
#include "formats/standard_colours.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Image(const colours::ColorScheme& scheme) {
  const colours::SchemeImage image = colours::EncodeColorScheme(scheme, colours::NewSchemeImage());
  return Bytes(image.begin(), image.end());
}

// Red goes first, so 0xFF8000 is stored as FF 80 00. The entry's fourth byte is left alone,
// because a change there would add an Extra row.
void SetEntry(Bytes& image, std::size_t offset, std::uint32_t rgb) {
  image[offset] = static_cast<std::uint8_t>(rgb >> 16);
  image[offset + 1] = static_cast<std::uint8_t>(rgb >> 8);
  image[offset + 2] = static_cast<std::uint8_t>(rgb);
}

TEST(SchemeChanges, ListsNameColoursExtrasThenBytesThenLength) {
  colours::ColorScheme scheme;
  scheme.StyleName = "Night";
  scheme.Entries[0] = {0x00, 0x00, 0x80, 0};  // Navy
  const Bytes before = Image(scheme);
  const struct {
    const char* name;
    std::function<void(Bytes&)> edit;
    std::vector<std::string> rows;
  } cases[] = {
      {"a standard colour to a custom one",
       [](Bytes& b) { SetEntry(b, 52, 0xFF8000); },
       {"Background Color Messages: Navy \u2192 #FF8000"}},
      {"a custom colour to a standard one",
       [](Bytes& b) { SetEntry(b, 56, 0xC0C0C0); },
       {"Background Color Main Menu: Black \u2192 Silver"}},
      {"an extra", [](Bytes& b) { b[55] = 7; }, {"Extra of Background Color Messages: 0 \u2192 7"}},
      {"the style name, then entries in file order",
       [](Bytes& b) {
         SetEntry(b, 56, 0x123456);
         colours::ColorScheme day;
         day.StyleName = "Day";
         // The same Navy as in the first image, so entry 0 gives no row.
         day.Entries[0] = {0x00, 0x00, 0x80, 0};
         day.Entries[1] = {0x12, 0x34, 0x56, 0};
         b = Image(day);
       },
       {"Style name: Night \u2192 Day", "Background Color Main Menu: Black \u2192 #123456"}},
      {"header, trail byte and a hidden slot as bits",
       [](Bytes& b) {
         // Each value differs from the first image in its lowest bit: 0x52 replaces 0x53, and 0x3E
         // replaces 0x3F. Offset 72 is slot 5, (72 - 52) / 4, and its change is listed as a bit,
         // not as a colour.
         b[1] = 0x52;
         b[colours::kTrailByteOffset] = 0x3E;
         b[72] = 0x01;
       },
       {"byte 0x01, bit 0: 1 \u2192 0", "byte 0x33, bit 0: 1 \u2192 0",
        "byte 0x48, bit 0: 0 \u2192 1"}},
      {"a short file", [](Bytes& b) { b.resize(300); }, {"length: 304 \u2192 300"}},
  };
  // Each case edits a fresh copy, so no edit leaks into the next case's rows.
  for (const auto& c : cases) {
    Bytes after = before;
    c.edit(after);
    EXPECT_EQ(seemio::ChangeTexts(formats::ColourScheme().Differences(before, after)), c.rows)
        << c.name;
  }
}

TEST(SchemeChanges, NamesEveryStandardColour) {
  const Bytes before = Image({});
  for (const colours::StandardColour& standard : colours::kStandardColours) {
    Bytes after = before;
    SetEntry(after, 52, standard.rgb);
    const auto rows = formats::ColourScheme().Differences(before, after);
    // A default scheme's first entry is black already, so writing black leaves the two files
    // equal.
    if (standard.rgb == 0) {
      EXPECT_TRUE(rows.empty());
      continue;
    }
    // Stops on a wrong count, since the checks below index rows[0].
    ASSERT_EQ(rows.size(), 1u) << standard.name;
    EXPECT_EQ(rows[0].after, seemio::ChangeValue(std::string(standard.name)));
    EXPECT_EQ(rows[0].offset, 52u);
  }
}

}  // namespace
