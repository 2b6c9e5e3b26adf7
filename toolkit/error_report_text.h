#pragma once

#include <string>

namespace toolkit {

inline constexpr const char* kApplicationTitle = "Ferrowyn by Brannock";

// The text the error report shows for an error's message: a full stop is added to a
// non-empty text whose last character has a code above that of the full stop.
std::string ErrorReportText(const std::string& message);

}  // namespace toolkit
