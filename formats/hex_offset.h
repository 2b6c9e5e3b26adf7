#pragma once

#include <cstdint>
#include <string_view>

namespace features {

// The offset field's text read as hexadecimal: at most the first four characters, up to the
// first that is not a hex digit. No digit gives 0, so the result lies in 0 to 0xFFFF.
std::int32_t ParseHexOffset(std::string_view text);

}  // namespace features
