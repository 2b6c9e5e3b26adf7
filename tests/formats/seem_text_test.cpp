/*
 * Checks how text is laid out in fixed-length records of two-byte units, and how it is read back.
 * Encoding writes a zero and the character's code for each character, then a pair of zeros, then
 * the record's fill byte up to its length. Decoding starts at offset 1 and goes on to the
 * terminator or the end of the bytes it may read. Tables of examples pin each direction by itself,
 * and a contract run over three records then joins the two in round trips.
 */
#include "formats/seem_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/hex_bytes.h"

namespace {

using display::DecodeSeemText;
using display::EncodeSeemText;
using display::SeemTextRecord;
using testing_support::Hex;
using Bytes = std::vector<std::uint8_t>;

// The count is of fill bytes, not of units, and must bring the head up to the record's length: a
// 4-byte head and 30 bytes of fill make the 34 of an LCD text.
Bytes Concat(Bytes head, std::size_t count, std::uint8_t fill) {
  head.insert(head.end(), count, fill);
  return head;
}

struct EncodeCase {
  // Becomes part of the test's name, so it must be unique within its table and made of letters,
  // digits and underscores.
  const char* name;
  std::string text;
  SeemTextRecord record;
  Bytes expected;
};

class EncodeSeemTextTest : public testing::TestWithParam<EncodeCase> {};

// The record overload and the one taking length and fill separately must give the same bytes.
TEST_P(EncodeSeemTextTest, LaysOutUnitsTerminatorAndFill) {
  const EncodeCase& c = GetParam();
  EXPECT_EQ(EncodeSeemText(c.text, c.record), c.expected);
  EXPECT_EQ(EncodeSeemText(c.text, c.record.length, c.record.fill), c.expected);
}

// The sixteen-character LCD text and the fourteen-character category fill their records exactly: 2
// * 16 + 2 = 34 and 2 * 14 + 2 = 30, so no fill byte follows the terminator. The shorter texts
// show where the fill begins.
INSTANTIATE_TEST_SUITE_P(
    Examples, EncodeSeemTextTest,
    testing::Values(
        EncodeCase{"SixteenCharactersNoFill", "ABCDEFGHIJKLMNOP", display::kLcdTextRecord,
                   Hex("0041 0042 0043 0044 0045 0046 0047 0048"
                       "0049 004A 004B 004C 004D 004E 004F 0050 0000")},
        EncodeCase{"OneLetter", "A", display::kLcdTextRecord, Concat(Hex("00 41 00 00"), 30, 0xFF)},
        EncodeCase{"EmptyLcdText", "", display::kLcdTextRecord, Concat(Hex("00 00"), 32, 0xFF)},
        EncodeCase{"CategoryAbc", "Abc", display::kCategoryRecord,
                   Concat(Hex("00 41 00 62 00 63 00 00"), 22, 0x00)},
        EncodeCase{"EmptyCategory", "", display::kCategoryRecord, Bytes(30, 0x00)},
        EncodeCase{"FourteenCharactersNoFill", "Fourteen chars", display::kCategoryRecord,
                   Hex("0046 006F 0075 0072 0074 0065 0065 006E 0020 0063 0068 0061 0072 0073"
                       "0000")},
        // Codes are stored as they are, the highest included.
        EncodeCase{"EightBitCodes", "\x01\xE9\xFF", display::kLcdTextRecord,
                   Concat(Hex("00 01 00 E9 00 FF 00 00"), 26, 0xFF)}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

struct DecodeCase {
  const char* name;
  Bytes bytes;
  // The number of bytes the decoder is told to read; it may be smaller or larger than the data,
  // and the smaller of the two sets the limit.
  std::size_t count;
  std::string expected;
};

class DecodeSeemTextTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeSeemTextTest, WalksFromOffsetOneToThePairOfZeros) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(DecodeSeemText(c.bytes, c.count), c.expected);
}

// A zero at offset 1 gives an empty text whatever follows, be it 0xFF fill or a letter. Without a
// terminator, fill is read as text: 00 41 FF FF gives "A" and two characters of code 0xFF. A
// single byte gives nothing, since the walk starts after it.
INSTANTIATE_TEST_SUITE_P(
    Examples, DecodeSeemTextTest,
    testing::Values(
        DecodeCase{"EmptyRecord", Concat(Hex("00 00"), 32, 0xFF), 34, ""},
        DecodeCase{"TwoLetters", Hex("00 41 00 42 00 00 FF FF"), 8, "AB"},
        // The walk goes byte by byte: a unit with a non-zero high byte gives two characters.
        DecodeCase{"HighByteNotZero", Hex("00 41 42 43 00 00"), 6, "ABC"},
        DecodeCase{"OffsetZeroNeverLooked", Hex("7F 42 00 00"), 4, "B"},
        DecodeCase{"TerminatorFirstEvenBeforeText", Hex("00 00 00 41 00 00"), 6, ""},
        DecodeCase{"NoTerminator", Hex("00 41 00 42"), 4, "AB"},
        DecodeCase{"NoTerminatorFillRead", Hex("00 41 FF FF"), 4, "A\xFF\xFF"},
        DecodeCase{"EndsOnALoneZero", Hex("00 41 00"), 3, "A"},
        DecodeCase{"NoBytes", Bytes{}, 0, ""}, DecodeCase{"OneByte", Hex("41"), 1, ""},
        DecodeCase{"OneZeroByte", Hex("00"), 1, ""}, DecodeCase{"TwoBytes", Hex("00 41"), 2, "A"},
        DecodeCase{"CountCutsTheData", Hex("00 41 00 42 00 00"), 3, "A"},
        DecodeCase{"CountBeyondTheData", Hex("00 41 00 42"), 100, "AB"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// Every record of the system keeps the same contract, only its length and fill differ.
struct RecordCase {
  const char* name;
  SeemTextRecord record;
  // Written out by hand so that MaxCharacters() is checked against a separate number: length / 2 -
  // 1, which for 26 bytes is 12.
  std::size_t max_characters;
};

class SeemTextRecordContract : public testing::TestWithParam<RecordCase> {};

// A text of n characters with codes spread over 1 to 255.
std::string TextOf(std::size_t n) {
  std::string text;
  // The codes must not be zero, or decoding would stop early and the round trip would fail. The
  // remainder is 0 to 254, so adding 1 gives 1 to 255: k = 0 gives 201 and k = 2 gives 20.
  for (std::size_t k = 0; k < n; ++k) text.push_back(static_cast<char>(1 + (k * 37 + 200) % 255));
  return text;
}

TEST_P(SeemTextRecordContract, EveryLengthUpToTheLimitEncodesAndRoundTrips) {
  const RecordCase& c = GetParam();
  ASSERT_EQ(c.record.MaxCharacters(), c.max_characters);
  for (std::size_t n = 0; n <= c.max_characters; ++n) {
    SCOPED_TRACE(n);
    const std::string text = TextOf(n);
    const Bytes record = EncodeSeemText(text, c.record);
    ASSERT_EQ(record.size(), c.record.length);
    for (std::size_t k = 0; k < n; ++k) {
      EXPECT_EQ(record[2 * k], 0x00);
      EXPECT_EQ(record[2 * k + 1], static_cast<std::uint8_t>(text[k]));
    }
    // The terminator follows the last unit directly. For 16 characters in 34 bytes it takes
    // offsets 32 and 33, and the fill compared below is then empty.
    EXPECT_EQ(record[2 * n], 0x00);
    EXPECT_EQ(record[2 * n + 1], 0x00);
    EXPECT_EQ(Bytes(record.begin() + 2 * n + 2, record.end()),
              Bytes(c.record.length - 2 * n - 2, c.record.fill));
    EXPECT_EQ(DecodeSeemText(record, record.size()), text);
    // Encoding the decoded text again must rebuild the terminator and the fill too, not just the
    // characters.
    EXPECT_EQ(EncodeSeemText(DecodeSeemText(record, record.size()), c.record), record);
  }
}

// One character too many must throw, not be cut short: 17 characters would need 36 bytes where an
// LCD text has 34.
TEST_P(SeemTextRecordContract, TextLongerThanTheRecordIsRefused) {
  const RecordCase& c = GetParam();
  EXPECT_THROW(EncodeSeemText(TextOf(c.max_characters + 1), c.record), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Records, SeemTextRecordContract,
                         testing::Values(RecordCase{"LcdText", display::kLcdTextRecord, 16},
                                         RecordCase{"Category", display::kCategoryRecord, 14},
                                         RecordCase{"Gprs", display::kGprsRecord, 12}),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                           return info.param.name;
                         });

TEST(SeemTextRecords, LengthsAndFills) {
  EXPECT_EQ(display::kLcdTextRecord.length, 34u);
  EXPECT_EQ(display::kLcdTextRecord.fill, 0xFF);
  EXPECT_EQ(display::kCategoryRecord.length, 30u);
  EXPECT_EQ(display::kCategoryRecord.fill, 0x00);
  EXPECT_EQ(display::kGprsRecord.length, 26u);
  EXPECT_EQ(display::kGprsRecord.fill, 0xFF);
}

TEST(GprsTextRecord, IsTheEncodedEmptyTextByteForByte) {
  const Bytes expected =
      Hex("00 00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"
          "FF FF FF");
  EXPECT_EQ(display::GprsTextRecord(), expected);
  // Length and fill are given as plain numbers, so a change to the record's constants cannot alter
  // both sides of the comparison at once.
  EXPECT_EQ(EncodeSeemText("", 26, 0xFF), expected);
}

}  // namespace
