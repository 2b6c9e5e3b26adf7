#include "formats/integer_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using colours::ParseInteger;

TEST(ParseInteger, AcceptsTheDecimalAndHexadecimalForms) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"0", 0},
      {"255", 255},
      {"300", 300},
      {"-1", -1},
      {"+7", 7},
      {"007", 7},
      {"   42", 42},  // leading blanks
      {" -5", -5},
      {"$FF", 255},
      {"$ff", 255},
      {"xFf", 255},
      {"X10", 16},
      {"0x10", 16},
      {"0X1a", 26},
      {"  $0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$7FFFFFFF", 2147483647},
      {"$FFFFFFFF", -1},  // all 32 bits, two's complement
      {"0x80000000", -2147483647 - 1},
      {"$00000000FF", 255},  // leading zeros do not count towards the 32 bits
  };
  for (const auto& c : cases) {
    const std::optional<std::int32_t> value = ParseInteger(c.text);
    ASSERT_TRUE(value.has_value()) << "'" << c.text << "'";
    EXPECT_EQ(*value, c.value) << "'" << c.text << "'";
  }
}

TEST(ParseInteger, RefusesEverythingElse) {
  for (const char* text : {
           "",     // empty
           "   ",  // blanks only
           "12 ",  // nothing may follow, not even a blank
           "1 2",
           "+",
           "-",
           "- 1",
           "+-1",
           "1.0",
           "1e3",
           "abc",
           "$",  // a prefix without digits
           "0x",
           "x",
           "$G",
           "0xFF ",
           "-$FF",  // a sign only before decimal digits
           "+0x10",
           "$-1",
           "2147483648",  // just above the 32-bit signed range
           "-2147483649",
           "99999999999999999999",
           "$100000000",  // 33 bits
           "0xFFFFFFFFF",
           "\t5",  // a tab is not a blank
       }) {
    EXPECT_FALSE(ParseInteger(text).has_value()) << "'" << text << "'";
  }
}

TEST(IntegerFromText, NamesTheRefusedText) {
  EXPECT_EQ(colours::IntegerFromText("$FF"), 255);
  for (const std::string text : {"12 ", ""}) {
    try {
      colours::IntegerFromText(text);
      ADD_FAILURE() << "'" << text << "' accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
    }
  }
}

}  // namespace
