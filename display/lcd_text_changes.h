#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "seemio/changes.h"

namespace display {

// What differs between two outer display text records: the decoded text ("Current LCD
// Text"), then the bytes outside it, then the length.
std::vector<seemio::Change> LcdTextChanges(std::span<const std::uint8_t> before,
                                           std::span<const std::uint8_t> after);

}  // namespace display
