/*
 * Checks the bits of a feature file through a Document, which loads the bytes, reads and sets
 * single bits and tells whether the contents changed. The loaded length is separate from the
 * 1024-byte buffer: a document without a file has length 0 but still accepts bits up to the end of
 * the buffer. Tests that need contents get their document from FeatureDocument.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "formats/document.h"
#include "formats/kinds.h"

namespace {

using formats::Document;
using Bytes = std::vector<std::uint8_t>;

Document FeatureDocument(const Bytes& file) {
  Document document(formats::FeatureBits());
  document.Load(file);
  return document;
}

TEST(FeatureBits, HoldOneKilobyteOfZerosAtStart) {
  const Document document(formats::FeatureBits());
  EXPECT_EQ(document.Buffer().Capacity(), formats::kFeatureCapacity);
  EXPECT_EQ(document.Buffer().Capacity(), 1024u);
  EXPECT_EQ(document.Length(), 0u);
  EXPECT_EQ(document.Buffer().Snapshot(), Bytes(1024, 0));
}

TEST(FeatureBits, BitReadsEachBitOfTheByte) {
  Bytes file(1024, 0);
  file[1023] = 0xA5;  // 1010 0101
  const Document document = FeatureDocument(file);
  const bool expected[] = {true, false, true, false, false, true, false, true};
  for (int bit = 0; bit < 8; ++bit) EXPECT_EQ(document.Bit(1023, bit), expected[bit]) << bit;
  // Bit 0 of the last byte is set, so reading one byte too far along would give true here.
  EXPECT_FALSE(document.Bit(1022, 0));
}

TEST(FeatureBits, SetBitChangesOnlyItsBit) {
  struct Case {
    std::uint8_t before;
    int bit;
    bool on;
    std::uint8_t after;
  };
  const Case cases[] = {
      {0x00, 4, true, 0x10},  {0xFF, 4, false, 0xEF}, {0x10, 4, true, 0x10}, {0xEF, 4, false, 0xEF},
      {0x80, 7, false, 0x00}, {0x7F, 7, true, 0xFF},  {0xFE, 0, true, 0xFF}, {0x01, 0, false, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.before) << " bit " << c.bit << " on " << c.on);
    Document document = FeatureDocument(Bytes{0x5A, c.before, 0x5A});
    document.SetBit(1, c.bit, c.on);
    // Bytes gives the three loaded bytes and not the whole buffer, so this also shows that setting
    // a bit leaves the length alone.
    EXPECT_EQ(Bytes(document.Bytes().begin(), document.Bytes().end()),
              (Bytes{0x5A, c.after, 0x5A}));
    EXPECT_EQ(document.Bit(1, c.bit), c.on);
    // Setting a bit to the value it already has is no modification: 0x10 with bit 4 on stays 0x10.
    EXPECT_EQ(document.IsModified(), c.before != c.after);
  }
}

TEST(FeatureBits, RefusesOffsetsAndBitsOutsideTheBuffer) {
  Document document(formats::FeatureBits());
  document.SetBit(0, 0, true);
  document.SetBit(1023, 7, true);
  EXPECT_TRUE(document.Bit(0, 0));
  EXPECT_TRUE(document.Bit(1023, 7));

  const Bytes before = document.Buffer().Snapshot();
  // 1024 is the first offset past the end. The offsets are unsigned, and a -1 converted to
  // std::size_t would arrive as its maximum.
  for (const std::size_t offset :
       {std::size_t{1024}, std::size_t{0xFFFF}, std::numeric_limits<std::size_t>::max(),
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())}) {
    EXPECT_THROW(document.Bit(offset, 0), std::out_of_range) << offset;
    EXPECT_THROW(document.SetBit(offset, 0, true), std::out_of_range) << offset;
  }
  for (const int bit : {-1, 8, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    EXPECT_THROW(document.SetBit(0, bit, true), std::out_of_range) << bit;
  }
  // Byte 0 must still be 0x01 and byte 1023 still 0x80, as the two accepted writes left them.
  EXPECT_EQ(document.Buffer().Snapshot(), before);
  EXPECT_EQ(document.Buffer().Snapshot().size(), 1024u);
}

}  // namespace
