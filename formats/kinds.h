#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/format.h"

namespace formats {

// The sizes of the kinds' buffers, and the limits their fields share with the windows.
inline constexpr std::size_t kFeatureCapacity = 1024;         // 0032_0001.seem
inline constexpr std::size_t kStartupOptionsCapacity = 1024;  // 004a_0001.seem
inline constexpr std::size_t kGainCapacity = 1024;            // gain_table.bin
inline constexpr std::int64_t kMaxLevel = 8;                  // a gain level the editor sets

// Byte 39 of 004a_0001.seem, "Custom Outer LCD Text": the outer display text window sets it
// to the option's tick value in the file itself.
inline constexpr std::size_t kCustomLcdTextOffset = 39;
// One byte to write where it stands in a file, the rest of the file untouched.
struct BytePatch {
  std::size_t offset;
  std::uint8_t value;
};
// Switches the custom outer display text on.
BytePatch CustomLcdTextOn();

// The kinds of file the editor and seemtool know, one description each.
const Format& FeatureBits();     // 0032_0001.seem: features
const Format& StartupOptions();  // 004a_0001.seem: options
const Format& LcdText();         // 0061_0001.seem, 0062_0001.seem: lcd-text
const Format& CategoryName();    // 0259_0005.seem: category
const Format& GprsText();        // 01a8_0001.seem: gprs
const Format& GainTable();       // gain_table.bin: gain
const Format& MenuTree();        // mma_ucp: menu
const Format& ColourScheme();    // spcolor.sch: scheme

// The key of the name of the menu record at `position`: "menu.3.name".
std::string MenuNameKey(std::size_t position);

// Every kind, in the order above.
std::span<const Format* const> AllFormats();
// The kind of this command-line name ("features"), or none.
const Format* FormatNamed(std::string_view name);
// The kind whose file this is, by its name without the folder, in any case; or none.
const Format* FormatForFile(std::string_view file_name);
// The kind a file read as `own` looks like instead, by its name, or, for a name of no kind,
// by a size only that kind's files have; none when it looks like its own kind.
const Format* LooksLike(std::string_view file_name, std::size_t size, const Format& own);

}  // namespace formats
