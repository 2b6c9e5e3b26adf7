/*
 * Tests a buffer of fixed capacity in which Length marks how many bytes belong to the current
 * file. Assign loads it, Contents gives the first Length bytes and Snapshot the full capacity.
 * Comparing the two shows that bytes past Length outlive a shorter or empty load.
 */
#include "seemio/file_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FileBuffer, StartsZeroedWithLengthZero) {
  seemio::TFileBuffer buffer(16);
  EXPECT_EQ(buffer.Length(), 0u);
  EXPECT_EQ(buffer.Capacity(), 16u);
  EXPECT_EQ(buffer.Snapshot(), Bytes(16, 0));
  EXPECT_TRUE(buffer.Contents().empty());
}

TEST(FileBuffer, ShorterFileKeepsTheTailOfTheLongerOne) {
  seemio::TFileBuffer buffer(8);
  ASSERT_TRUE(buffer.Assign(Bytes{1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(buffer.Assign(Bytes{9, 9}));
  EXPECT_EQ(buffer.Length(), 2u);
  EXPECT_EQ(buffer.Snapshot(), (Bytes{9, 9, 3, 4, 5, 6, 0, 0}));
  EXPECT_EQ(Bytes(buffer.Contents().begin(), buffer.Contents().end()), (Bytes{9, 9}));
}

TEST(FileBuffer, EmptyFileGivesLengthZeroAndKeepsBytes) {
  seemio::TFileBuffer buffer(4);
  ASSERT_TRUE(buffer.Assign(Bytes{7, 7, 7}));
  ASSERT_TRUE(buffer.Assign(Bytes{}));
  EXPECT_EQ(buffer.Length(), 0u);
  EXPECT_EQ(buffer.Snapshot(), (Bytes{7, 7, 7, 0}));
}

TEST(FileBuffer, FileLargerThanCapacityIsRefusedWhole) {
  seemio::TFileBuffer buffer(4);
  ASSERT_TRUE(buffer.Assign(Bytes{1, 2}));
  // Four bytes fill the capacity exactly and are taken, five are not. The refused call leaves both
  // Length and the bytes of the last accepted one.
  EXPECT_TRUE(buffer.Assign(Bytes{5, 5, 5, 5}));
  EXPECT_FALSE(buffer.Assign(Bytes{6, 6, 6, 6, 6}));
  EXPECT_EQ(buffer.Length(), 4u);
  EXPECT_EQ(buffer.Snapshot(), (Bytes{5, 5, 5, 5}));
}

}  // namespace
