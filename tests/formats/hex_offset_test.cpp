#include "formats/hex_offset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParseHexOffset, ReadsUpToFourHexDigitsUntilTheFirstOtherCharacter) {
  struct Case {
    std::string text;
    std::int32_t offset;
  };
  const Case cases[] = {
      {"44", 68},
      {"0044", 68},
      {"7f", 127},
      {"7F", 127},
      {"aBcD", 0xABCD},
      {"FFFF", 0xFFFF},
      {"3FF", 1023},
      {"400", 1024},
      {"1z", 1},
      {"z1", 0},
      {"", 0},
      {"12345", 0x1234},  // only the first four characters count
      {"0x10", 0},
      {" 1", 0},
      // The characters just outside each digit range end the scan.
      {"9/", 9},
      {"9:", 9},
      {"A@", 10},
      {"AG", 10},
      {"a`", 10},
      {"ag", 10},
      {"1\xE9", 1},  // an 8-bit code is not a digit
  };
  for (const Case& c : cases) EXPECT_EQ(features::ParseHexOffset(c.text), c.offset) << c.text;
}

}  // namespace
