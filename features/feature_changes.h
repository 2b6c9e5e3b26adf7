#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "seemio/changes.h"

namespace features {

// What differs between two versions of a 0032_0001.seem (whole files): one row per control
// whose state differs, in the window's order, each radio button of a pair whose selection
// changed, then the bits no control shows, then the length.
std::vector<seemio::Change> FeatureChanges(std::span<const std::uint8_t> before,
                                           std::span<const std::uint8_t> after);

}  // namespace features
