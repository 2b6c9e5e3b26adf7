#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

// Bytes written as hex, spaces ignored: "00 41 FF".
std::vector<std::uint8_t> Hex(const char* text);

}  // namespace testing_support
