#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/format.h"

namespace formats {

// What a user should hear about a file before it goes back to the handset: values the
// editor cannot show (a level above 8), names with control characters or characters the
// handset's font may lack, what the kind's files usually are (their length, a colour
// scheme's header, menu records that fit and whose parents exist), and a file whose name is
// not its kind's (`file_name` without its folder; empty for none). Warnings first, then
// errors, each in the order of the fields.
std::vector<Finding> CheckFile(const Format& format, std::span<const std::uint8_t> file,
                               std::string_view file_name);

// "warning" or "error".
const char* SeverityName(Severity severity);

}  // namespace formats
