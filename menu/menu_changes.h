#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "seemio/changes.h"

namespace menu {

// What differs between two mma_ucp files: "menu entry N" for each record whose name
// differs (N its number as the menu view shows it), then the bytes outside the name fields,
// then the length.
std::vector<seemio::Change> MenuChanges(std::span<const std::uint8_t> before,
                                        std::span<const std::uint8_t> after);

}  // namespace menu
