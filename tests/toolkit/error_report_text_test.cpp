#include "toolkit/error_report_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorReportText, FullStopFollowsTheRule) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"", ""},                              // no text stays empty
      {"Disk full", "Disk full."},           // a letter
      {"Error 5", "Error 5."},               // a digit
      {"Done.", "Done."},                    // already ends with a full stop
      {"Really?", "Really?."},               // '?' has a code above '.'
      {"Failed!", "Failed!"},                // '!' is below '.'
      {"x (see log)", "x (see log)"},        // ')' is below '.'
      {"Trailing dash-", "Trailing dash-"},  // '-' is below '.'
      {"'12 ' is not a valid integer value", "'12 ' is not a valid integer value."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toolkit::ErrorReportText(c.message), c.shown) << c.message;
  }
}

}  // namespace
