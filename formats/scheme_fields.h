#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/colour_scheme.h"
#include "formats/scheme_entries.h"

namespace formats {

// The fields of a colour scheme, named for the windows that bind to them.
inline constexpr std::string_view kStyleNameKey = "style-name";
inline std::string ColourKey(const colours::SchemeEntry& entry) {
  return std::string("colour.") + entry.key;
}
inline std::string ExtraKey(const colours::SchemeEntry& entry) {
  return std::string("extra.") + entry.key;
}
// "Extra of Background Color Messages": the extra's label after its row's.
std::string ExtraLabel(const std::string& row_label);

// The colour as its box shows it: a standard colour by its name ("Navy"), any other as
// "#RRGGBB".
std::string ColourName(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// A colour as a colour box or a list of changes names it: "#RRGGBB" (either case), or one
// of the sixteen standard colours' names ("Navy"); none for any other text.
std::optional<colours::ColorEntry> ColourNamed(std::string_view text);

}  // namespace formats
