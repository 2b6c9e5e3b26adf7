#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "seemio/changes.h"

namespace gain {

// What differs between two gain_table.bin files: each volume row whose level differs, named
// by its label, then the other bytes, then the length.
std::vector<seemio::Change> GainChanges(std::span<const std::uint8_t> before,
                                        std::span<const std::uint8_t> after);

}  // namespace gain
