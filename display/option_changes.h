#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "seemio/changes.h"

namespace display {

// What differs between two versions of a 004a_0001.seem: each start-up option whose box
// differs, in the window's order, then the bytes no box shows, then the length.
std::vector<seemio::Change> OptionChanges(std::span<const std::uint8_t> before,
                                          std::span<const std::uint8_t> after);

}  // namespace display
