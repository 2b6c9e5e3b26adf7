#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The description of a built-in kind written in the kinds' language (features, options,
// gain), as the program ships it. Throws std::logic_error for a name that has none.
KindDescription BuiltInDescription(std::string_view name);

// Every kind: the built-in ones in the order above, then those described in the folders of
// KindFolders(), read once on first use, each folder's in the order of their file names.
// FormatNamed and FormatForFile read them only for a name no built-in kind has.
std::span<const Format* const> AllFormats();
// Where a kind comes from: empty for one built in, else its description's path.
std::string KindSource(const Format& format);
// A description left out, and why: "PATH: line 12: the field \"x\" has no \"bit\"".
struct LeftOutKind {
  std::string path;
  std::string reason;
};
std::span<const LeftOutKind> LeftOutKinds();
// Called with each description left out as the descriptions are read, which is on the first
// lookup no built-in kind answers: a command that needs no other kind reads none.
void OnLeftOutKind(std::function<void(const LeftOutKind&)> listener);
// The folders descriptions are read from, in order: $XDG_CONFIG_HOME/ferrowyn/kinds (by
// default ~/.config/ferrowyn/kinds), then ferrowyn/kinds under each folder of $XDG_DATA_DIRS
// (by default /usr/local/share and /usr/share).
std::vector<std::filesystem::path> KindFolders();
// Reads the described kinds anew from `folders`, in place of those read before, which are gone:
// nothing may hold them then. For tests, and for a program told of other folders.
void ReadDescribedKinds(const std::vector<std::filesystem::path>& folders);
// The same from texts, each with the path that names it in messages.
void UseDescriptions(const std::vector<std::pair<std::string, std::string>>& texts);
// Checks a description file against the kinds known, as the folders' are read: empty when
// it would be taken, else why not.
std::string CheckDescriptionFile(const std::filesystem::path& path);
// The kind of this command-line name ("features"), or none.
const Format* FormatNamed(std::string_view name);
// The kind whose file this is, by its name without the folder, in any case; or none.
const Format* FormatForFile(std::string_view file_name);
// The kind a file read as `own` looks like instead, by its name, or, for a name of no kind,
// by a size only that kind's files have; none when it looks like its own kind.
const Format* LooksLike(std::string_view file_name, std::size_t size, const Format& own);

}  // namespace formats
