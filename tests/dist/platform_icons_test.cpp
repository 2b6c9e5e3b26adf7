#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t Little(const Bytes& b, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | b.at(at + static_cast<std::size_t>(i));
  return value;
}

std::uint32_t Big(const Bytes& b, std::size_t at) {
  return b.at(at) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}

// The side of the PNG image that starts at `at`, or 0 when none starts there.
std::uint32_t PngSize(const Bytes& b, std::size_t at) {
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < at + 24 || !std::equal(signature.begin(), signature.end(), b.begin() + at)) {
    return 0;
  }
  return Big(b, at + 16);
}

// The packed icon holds each rendered size once, at the place and length its directory says,
// as Windows reads an .ico: 16 to 256 pixels, 256 written as 0.
TEST(PlatformIcons, IcoHoldsEverySizeWhereItsDirectorySays) {
  const Bytes ico = ReadBytes(ICON_DIR "/ferrowyn.ico");
  ASSERT_GT(ico.size(), 6u);
  EXPECT_EQ(Little(ico, 0, 2), 0u);
  EXPECT_EQ(Little(ico, 2, 2), 1u);
  const std::uint32_t count = Little(ico, 4, 2);
  std::vector<std::uint32_t> sizes;
  std::size_t end = 6 + 16 * count;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const std::uint32_t side = ico.at(entry) == 0 ? 256 : ico.at(entry);
    EXPECT_EQ(ico.at(entry + 1), ico.at(entry));
    const std::uint32_t length = Little(ico, entry + 8, 4);
    const std::uint32_t offset = Little(ico, entry + 12, 4);
    EXPECT_EQ(offset, end) << "images follow each other";
    EXPECT_EQ(PngSize(ico, offset), side);
    end = offset + length;
    sizes.push_back(side);
  }
  EXPECT_EQ(end, ico.size());
  EXPECT_EQ(sizes, (std::vector<std::uint32_t>{16, 24, 32, 48, 64, 128, 256}));
}

// The .icns is a chain of elements to its last byte, each a PNG of the side its type names,
// as macOS reads one.
TEST(PlatformIcons, IcnsHoldsEachSizeUnderTheTypesThatNameIt) {
  const Bytes icns = ReadBytes(ICON_DIR "/ferrowyn.icns");
  ASSERT_GT(icns.size(), 8u);
  EXPECT_EQ(std::string(icns.begin(), icns.begin() + 4), "icns");
  EXPECT_EQ(Big(icns, 4), icns.size());
  const std::map<std::string, std::uint32_t> sides = {
      {"icp4", 16},  {"icp5", 32},  {"ic11", 32},  {"icp6", 64},
      {"ic12", 64},  {"ic07", 128}, {"ic08", 256}, {"ic13", 256}};
  std::map<std::string, std::uint32_t> found;
  std::size_t at = 8;
  while (at < icns.size()) {
    const std::string type(icns.begin() + static_cast<std::ptrdiff_t>(at),
                           icns.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::uint32_t length = Big(icns, at + 4);
    ASSERT_GE(length, 8u);
    found[type] = PngSize(icns, at + 8);
    at += length;
  }
  EXPECT_EQ(at, icns.size());
  EXPECT_EQ(found, sides);
}

}  // namespace
