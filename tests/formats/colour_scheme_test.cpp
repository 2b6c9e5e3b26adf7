/*
 * Checks the conversion between a 304-byte colour scheme image and a record of a style name and
 * numbered colour entries. Decoding reads the name from offset 8 and four bytes for each entry;
 * encoding writes these over a base image, from which the header, trail byte and hidden slots are
 * taken unchanged. To keep those bytes, a scheme has to be encoded onto the image it was decoded
 * from. The table of entries is checked first, since the codec tests use its offsets.
 */
#include "formats/colour_scheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "formats/scheme_entries.h"
#include "tests/formats/scheme_fixture.h"
#include "tests/support/hex_bytes.h"

namespace {

using colours::ColorEntry;
using colours::ColorScheme;
using colours::DecodeColorScheme;
using colours::EncodeColorScheme;
using colours::kSchemeEntries;
using colours::NewSchemeImage;
using colours::SchemeImage;
using colours_testing::DistinctFixture;
using testing_support::Hex;
using Bytes = std::vector<std::uint8_t>;

// Both ends are included: 8 to 50 gives the 43 bytes of the name area, which are 21 two-byte units
// and one byte over.
Bytes Slice(const SchemeImage& image, std::size_t from, std::size_t to_inclusive) {
  return Bytes(image.begin() + from, image.begin() + to_inclusive + 1);
}

// Bytes outside the given area are zero, so a short area is followed by a zero unit that ends the
// name. The area must fit into the image from offset 8, as the copy checks no bounds.
SchemeImage ImageWithNameArea(const Bytes& from_offset_8) {
  SchemeImage image{};
  std::copy(from_offset_8.begin(), from_offset_8.end(), image.begin() + 8);
  return image;
}

TEST(SchemeEntries, CoverTheSlotTableOnceWithTheHiddenSlots) {
  std::set<std::size_t> offsets(colours::kHiddenSlotOffsets.begin(),
                                colours::kHiddenSlotOffsets.end());
  // Zero lets the first entry pass the strict comparison, since the slots begin at 52.
  std::size_t previous = 0;
  for (std::size_t e = 0; e < kSchemeEntries.size(); ++e) {
    const colours::SchemeEntry& entry = kSchemeEntries[e];
    EXPECT_EQ(entry.number, static_cast<int>(e + 1));
    EXPECT_GT(entry.offset, previous) << "entries are in file order";
    previous = entry.offset;
    // The set already holds the hidden slots, so the insertion also fails for an entry that lies
    // on one of them.
    EXPECT_TRUE(offsets.insert(entry.offset).second) << "offset " << entry.offset << " twice";
  }
  ASSERT_EQ(offsets.size(), 63u);
  std::size_t slot = 0;
  // A set runs in ascending order, so the 63 offsets must be 52, 56 and so on up to 52 + 4 * 62 =
  // 300. That last slot ends at 303, the last byte of the image.
  for (const std::size_t offset : offsets) EXPECT_EQ(offset, 52 + 4 * slot++);
}

TEST(SchemeEntries, ControlNamesFollowTheNumbersExceptTheSwappedPair) {
  for (const colours::SchemeEntry& entry : kSchemeEntries) {
    const int n = entry.number;
    // The label and colour box are swapped but the extra field is not: entry 23 goes with Label25,
    // ColorBox24 and Edit24, entry 24 with Label24, ColorBox23 and Edit25.
    const int shown = n == 23 ? 24 : n == 24 ? 23 : n;
    EXPECT_EQ(entry.label, "Label" + std::to_string(shown + 1)) << n;
    EXPECT_EQ(entry.colour_box, "ColorBox" + std::to_string(shown)) << n;
    EXPECT_EQ(entry.extra_field, "Edit" + std::to_string(n + 1)) << n;
  }
  EXPECT_STREQ(kSchemeEntries[22].caption, "Bottom color titlebar(above submenu):");
  EXPECT_STREQ(kSchemeEntries[23].caption, "Color right line of horizontal bar at files:  ");
}

TEST(ColorSchemeCodec, AllZeroImageDecodesToAnEmptyBlackScheme) {
  EXPECT_EQ(DecodeColorScheme(SchemeImage{}), ColorScheme{});
}

TEST(ColorSchemeCodec, NewSchemeImageAndItsIdentity) {
  const SchemeImage image = NewSchemeImage();
  EXPECT_EQ(Slice(image, 0, 7), Hex("00 53 00 43 00 48 00 00"));
  EXPECT_EQ(image[colours::kTrailByteOffset], colours::kTrailByte);
  // The four bytes that are not zero are 53, 43 and 48 in the header and the trail byte.
  EXPECT_EQ(std::count(image.begin(), image.end(), 0), 304 - 4);
  EXPECT_EQ(DecodeColorScheme(image), ColorScheme{});
  EXPECT_EQ(EncodeColorScheme(ColorScheme{}, image), image);
}

TEST(ColorSchemeCodec, StyleNamesEncodeAsUnitsAndDecodeBack) {
  const std::string name20 = "ABCDEFGHIJKLMNOPQRST";
  const std::string name21 = name20 + "U";
  const struct {
    std::string name;
    Bytes area;  // offsets 8 to 50
  } cases[] = {
      {"", Bytes(43, 0)},
      {"AB",
       [] {
         Bytes area = Hex("00 41 00 42");
         area.resize(43, 0);
         return area;
       }()},
      {name20,
       [&] {
         Bytes area;
         for (const char c : name20) area.insert(area.end(), {0, static_cast<std::uint8_t>(c)});
         area.insert(area.end(), {0, 0, 0});  // offsets 48, 49, 50
         return area;
       }()},
      {name21,
       [&] {
         // 21 units fill 42 bytes, offsets 8 to 49, so a name of full length has no zero unit
         // after it.
         Bytes area;
         for (const char c : name21) area.insert(area.end(), {0, static_cast<std::uint8_t>(c)});
         area.push_back(0);  // offset 50
         return area;
       }()},
      {"\xC3\xBF\x01\xC3\xA9", Hex("00 FF 00 01 00 E9")},  // codes up to 255, padded below
      {"\xCE\xA9\xE2\x82\xAC", Hex("03 A9 20 AC")},        // any character is one unit
      {"\xF0\x9F\x98\x80", Hex("D8 3D DE 00")},            // or a pair of them
  };
  for (const auto& c : cases) {
    Bytes area = c.area;
    area.resize(43, 0);
    ColorScheme scheme;
    scheme.StyleName = c.name;
    // A base full of 0xEE shows that the whole area is written and nothing around it.
    SchemeImage base;
    base.fill(0xEE);
    const SchemeImage image = EncodeColorScheme(scheme, base);
    EXPECT_EQ(Slice(image, 8, 50), area) << c.name;
    EXPECT_EQ(Slice(image, 0, 7), Bytes(8, 0xEE)) << c.name;
    EXPECT_EQ(image[colours::kTrailByteOffset], 0xEE) << c.name;
    EXPECT_EQ(DecodeColorScheme(image).StyleName, c.name);
  }
}

TEST(ColorSchemeCodec, RefusesANameTheAreaCannotHoldInsteadOfCuttingIt) {
  // A zero unit ends the name when decoding, so "A\0B" would come back as "A" if it were accepted.
  // The explicit length 3 keeps the zero inside the string, where a plain literal would stop at
  // it.
  const struct {
    std::string name;
    const char* says;
  } cases[] = {
      {std::string(22, 'A'), "at most 21"},
      {std::string(41, 'A'), "at most 21"},
      {std::string("A\0B", 3), "code 0"},
  };
  for (const auto& c : cases) {
    ColorScheme scheme;
    scheme.StyleName = c.name;
    // Stays empty if nothing is thrown, and then the search for the expected words fails the case.
    std::string error;
    try {
      EncodeColorScheme(scheme, NewSchemeImage());
    } catch (const std::invalid_argument& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name.size() << ": " << error;
  }
}

// The name is read as what it is: 16-bit big-endian units from offset 8, up to a zero unit
// or the 21st; offset 50 is never read.
TEST(ColorSchemeCodec, DecodesNameAreasAsUnits) {
  // With no zero unit, only the limit of 21 ends this name; the 'y' sits where a 22nd unit would
  // start.
  Bytes twenty_one;
  for (int k = 0; k < 21; ++k) twenty_one.insert(twenty_one.end(), {0x00, 'x'});
  twenty_one.push_back('y');  // offset 50
  // One literal is split before its B because a hex escape would take the B in as another digit. A
  // lone DE 00 becomes U+FFFD, in UTF-8 the bytes EF BF BD, and decoding goes on with the next
  // unit.
  const struct {
    Bytes area;
    std::string name;
  } cases[] = {
      {Hex("00 41 00 42 00 00"), "AB"},
      {Hex("00 41 00 42 00 00 55 66"), "AB"},  // nothing after the zero unit
      {Hex("7F 41 00 42 00 00"),
       "\xE7\xBD\x81"
       "B"},  // a high byte is part of its unit
      {Hex("00 41 43 42 00 00"), "A\xE4\x8D\x82"},
      {Hex("00 00 00 41"), ""},  // a zero unit first
      {Hex("00 41 00 00 00 42"), "A"},
      {Hex("D8 3D DE 00 00 21"), "\xF0\x9F\x98\x80!"},  // a surrogate pair
      {Hex("DE 00 00 21"), "\xEF\xBF\xBD!"},            // half of one
      {twenty_one, std::string(21, 'x')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeColorScheme(ImageWithNameArea(c.area)).StyleName, c.name);
  }
}

TEST(ColorSchemeCodec, EntryBytesAreRedGreenBlueExtra) {
  SchemeImage image{};
  const std::size_t at = kSchemeEntries[23].offset;  // entry 24, offset 152
  const Bytes bytes = Hex("12 34 56 78");
  std::copy(bytes.begin(), bytes.end(), image.begin() + at);
  const ColorScheme scheme = DecodeColorScheme(image);
  const ColorEntry expected{0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(scheme.Entries[23], expected);
  EXPECT_EQ(scheme.Entries[23].Extra, 120);
  EXPECT_EQ(colours::HtmlColour(scheme.Entries[23]), "#123456");
  // The other entries must stay zero, which reveals a read that starts at a wrong offset.
  for (std::size_t e = 0; e < scheme.Entries.size(); ++e) {
    if (e != 23) {
      EXPECT_EQ(scheme.Entries[e], ColorEntry{}) << e + 1;
    }
  }
  // A zero base is enough to get the image back, because only the four bytes of this entry differ
  // from zero.
  EXPECT_EQ(EncodeColorScheme(scheme, SchemeImage{}), image);
}

TEST(ColorSchemeCodec, SettingTheColourKeepsExtra) {
  ColorEntry entry{0, 0, 0, 0x99};
  colours::SetRgb(entry, 0x12, 0x34, 0x56);
  EXPECT_EQ(entry, (ColorEntry{0x12, 0x34, 0x56, 0x99}));
}

TEST(ColorSchemeCodec, ReencodingOntoItselfKeepsEveryByte) {
  const SchemeImage fixture = DistinctFixture();
  const ColorScheme scheme = DecodeColorScheme(fixture);
  EXPECT_EQ(scheme.StyleName, colours_testing::kFixtureName);
  // Equality also needs a fixture with zeros after its name, since the encoder fills the rest of
  // the name area with them.
  EXPECT_EQ(EncodeColorScheme(scheme, fixture), fixture);
}

// Entries come from the record, header, trail byte and hidden slots from the base.
TEST(ColorSchemeCodec, EncodingOntoAnotherBaseTakesOnlyTheUninterpretedBytes) {
  const SchemeImage fixture = DistinctFixture();
  const SchemeImage image = EncodeColorScheme(DecodeColorScheme(fixture), NewSchemeImage());
  const SchemeImage blank = NewSchemeImage();
  std::set<std::size_t> entry_bytes;
  for (const colours::SchemeEntry& entry : kSchemeEntries) {
    for (std::size_t i = 0; i < 4; ++i) entry_bytes.insert(entry.offset + i);
  }
  for (std::size_t i = 0; i < image.size(); ++i) {
    // Hidden slots are not in entry_bytes, so they fall to the other branch and must match the new
    // image rather than the fixture.
    if (entry_bytes.count(i) || (i >= 8 && i <= 50)) {
      EXPECT_EQ(image[i], fixture[i]) << "offset " << i;
    } else {
      EXPECT_EQ(image[i], blank[i]) << "offset " << i;
    }
  }
}

// Decoded and encoded again, a name area comes back as its units then zeros: bytes after the
// zero unit are not part of the name.
TEST(ColorSchemeCodec, ForeignNameAreaComesBackInTheEncodersForm) {
  SchemeImage image = DistinctFixture();
  const Bytes area = Hex("7F 41 43 42 00 00 55 66");
  std::copy(area.begin(), area.end(), image.begin() + 8);
  const SchemeImage again = EncodeColorScheme(DecodeColorScheme(image), image);
  // The units 7F41 and 4342 stay at offsets 8 to 11, while 55 66 at offsets 14 and 15 turn into
  // zeros.
  Bytes expected = Hex("7F 41 43 42");
  expected.resize(43, 0);
  EXPECT_EQ(Slice(again, 8, 50), expected);
  EXPECT_EQ(Slice(again, 0, 7), Slice(image, 0, 7));
  EXPECT_EQ(Slice(again, 51, 303), Slice(image, 51, 303));
}

TEST(ColorSchemeCodec, HtmlColoursAndComponentsSetOnlyTheColour) {
  // The text must be # and exactly six hex digits, in upper or lower case. "#-10000" has the right
  // length, but a number parser that accepts a sign would let it through. Refused text leaves the
  // entry as it was.
  const struct {
    const char* text;
    bool taken;
    ColorEntry entry;  // from {1, 2, 3, 0x99}
  } cases[] = {
      {"#FF8000", true, {0xFF, 0x80, 0x00, 0x99}},
      {"#a1b2c3", true, {0xA1, 0xB2, 0xC3, 0x99}},
      {"#000000", true, {0, 0, 0, 0x99}},
      {"FF8000", false, {1, 2, 3, 0x99}},
      {"#FF800", false, {1, 2, 3, 0x99}},
      {"#FF80000", false, {1, 2, 3, 0x99}},
      {"#GG0000", false, {1, 2, 3, 0x99}},
      {"#-10000", false, {1, 2, 3, 0x99}},
      {"", false, {1, 2, 3, 0x99}},
  };
  for (const auto& c : cases) {
    ColorEntry entry{1, 2, 3, 0x99};
    EXPECT_EQ(colours::SetHtmlColour(entry, c.text), c.taken) << c.text;
    EXPECT_EQ(entry, c.entry) << c.text;
  }
  ColorEntry entry{0, 0, 0, 7};
  colours::SetRgb(entry, 0x12, 0x34, 0x56);
  EXPECT_EQ(entry, (ColorEntry{0x12, 0x34, 0x56, 7}));
  EXPECT_EQ(colours::HtmlColour(entry), "#123456");
  EXPECT_THROW(colours::SetRgb(entry, 256, 0, 0), std::out_of_range);
  // Red 0 is in range here and only green is not, yet red must keep 0x12: a refused call stores
  // none of its components.
  EXPECT_THROW(colours::SetRgb(entry, 0, -1, 0), std::out_of_range);
  EXPECT_EQ(entry, (ColorEntry{0x12, 0x34, 0x56, 7}));
}

}  // namespace
