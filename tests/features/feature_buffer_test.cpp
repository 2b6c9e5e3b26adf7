/*
 * Checks a fixed 1024-byte buffer whose bits are addressed by byte offset and bit number, bit 0
 * being the lowest. The length is kept apart from the capacity: it starts at 0 and follows Assign,
 * while single bits can be read and written up to the last byte of the capacity. Each test builds
 * its own buffers, so the tests do not depend on their order.
 */
#include "features/feature_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using features::FeatureBuffer;
using Bytes = std::vector<std::uint8_t>;

TEST(FeatureBuffer, HoldsOneKilobyteOfZerosAtStart) {
  const FeatureBuffer buffer;
  EXPECT_EQ(buffer.Capacity(), 1024u);
  EXPECT_EQ(buffer.Length(), 0u);
  EXPECT_EQ(buffer.Snapshot(), Bytes(1024, 0));
}

TEST(FeatureBuffer, BitMaskIsTwoToThePowerOfTheBit) {
  const std::uint8_t expected[] = {1, 2, 4, 8, 16, 32, 64, 128};
  for (int bit = 0; bit < 8; ++bit) EXPECT_EQ(FeatureBuffer::BitMask(bit), expected[bit]) << bit;
}

TEST(FeatureBuffer, GetBitReadsEachBitOfTheByte) {
  FeatureBuffer buffer;
  buffer.Put(1023, 0xA5);  // 1010 0101
  // Listed from bit 0 up, the reverse of the written binary: 0xA5 is 128 + 32 + 4 + 1, so bits 7,
  // 5, 2 and 0 are set.
  const bool expected[] = {true, false, true, false, false, true, false, true};
  for (int bit = 0; bit < 8; ++bit) EXPECT_EQ(buffer.GetBit(1023, bit), expected[bit]) << bit;
  EXPECT_FALSE(buffer.GetBit(1022, 0));
}

TEST(FeatureBuffer, PutBitChangesOnlyItsBit) {
  struct Case {
    std::uint8_t before;
    int bit;
    bool on;
    std::uint8_t after;
  };
  // Some cases write the value the bit already has: 0x10 with bit 4 on must stay 0x10, where a
  // toggle would give 0x00.
  const Case cases[] = {
      {0x00, 4, true, 0x10},  {0xFF, 4, false, 0xEF}, {0x10, 4, true, 0x10}, {0xEF, 4, false, 0xEF},
      {0x80, 7, false, 0x00}, {0x7F, 7, true, 0xFF},  {0xFE, 0, true, 0xFF}, {0x01, 0, false, 0x00},
  };
  for (const Case& c : cases) {
    FeatureBuffer buffer;
    // The 0x5A on both sides reveals a write that strays into a neighbouring byte.
    ASSERT_TRUE(buffer.Assign(Bytes{0x5A, c.before, 0x5A}));
    buffer.PutBit(1, c.bit, c.on);
    EXPECT_EQ(buffer.At(1), c.after) << int(c.before) << " bit " << c.bit << " on " << c.on;
    EXPECT_EQ(buffer.At(0), 0x5A);
    EXPECT_EQ(buffer.At(2), 0x5A);
    EXPECT_EQ(buffer.Length(), 3u);
  }
}

TEST(FeatureBuffer, RefusesOffsetsAndBitsOutsideTheBuffer) {
  FeatureBuffer buffer;
  buffer.PutBit(0, 0, true);
  buffer.PutBit(1023, 7, true);
  EXPECT_TRUE(buffer.GetBit(0, 0));
  EXPECT_TRUE(buffer.GetBit(1023, 7));

  // Taken after the two edge writes, so a refused call that still changed a byte would show below.
  const Bytes before = buffer.Snapshot();
  for (std::int32_t offset : {-1, 1024, 0xFFFF, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_THROW(buffer.GetBit(offset, 0), std::out_of_range) << offset;
    EXPECT_THROW(buffer.PutBit(offset, 0, true), std::out_of_range) << offset;
  }
  for (int bit : {-1, 8}) {
    EXPECT_THROW(buffer.GetBit(0, bit), std::out_of_range) << bit;
    EXPECT_THROW(buffer.PutBit(0, bit, true), std::out_of_range) << bit;
  }
  EXPECT_EQ(buffer.Snapshot(), before);
  EXPECT_EQ(buffer.Snapshot().size(), 1024u);
}

}  // namespace
