#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "seemio/changes.h"

namespace colours {

// What differs between two spcolor.sch images: the style name, each entry's colour (a
// standard colour's name, else "#RRGGBB") and extra, in the window's order, then the header,
// trail byte and hidden slots as bytes, then the length.
std::vector<seemio::Change> SchemeChanges(std::span<const std::uint8_t> before,
                                          std::span<const std::uint8_t> after);

}  // namespace colours
