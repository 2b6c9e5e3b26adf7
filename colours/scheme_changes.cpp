#include "colours/scheme_changes.h"

#include <algorithm>

#include "colours/colour_scheme.h"
#include "colours/scheme_entries.h"
#include "colours/standard_colours.h"
#include "seemio/codes.h"

namespace colours {
namespace {

constexpr std::size_t kNameAreaStart = 8;

// The colour as its box shows it: a standard colour by name, any other as "#RRGGBB".
std::string ColourText(const ColorEntry& entry) {
  const std::uint32_t rgb =
      (std::uint32_t{entry.Red} << 16) | (std::uint32_t{entry.Green} << 8) | entry.Blue;
  for (const StandardColour& standard : kStandardColours) {
    if (standard.rgb == rgb) return standard.name;
  }
  return HtmlColour(entry);
}

// A shorter file fills the start of the new-scheme image, as the window reads it.
SchemeImage ImageOf(std::span<const std::uint8_t> bytes) {
  SchemeImage image = NewSchemeImage();
  std::copy_n(bytes.begin(), std::min(bytes.size(), kSchemeSize), image.begin());
  return image;
}

}  // namespace

std::vector<seemio::Change> SchemeChanges(std::span<const std::uint8_t> before,
                                          std::span<const std::uint8_t> after) {
  const ColorScheme was = DecodeColorScheme(ImageOf(before));
  const ColorScheme is = DecodeColorScheme(ImageOf(after));

  std::vector<seemio::Change> changes;
  std::vector<std::pair<std::size_t, std::size_t>> listed;  // byte ranges [first, last)
  if (was.StyleName != is.StyleName) {
    changes.push_back({"Style name", kNameAreaStart, std::nullopt,
                       seemio::CodesToUtf8(was.StyleName), seemio::CodesToUtf8(is.StyleName)});
    listed.emplace_back(kNameAreaStart, kTrailByteOffset);
  }
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    const SchemeEntry& entry = kSchemeEntries[e];
    const ColorEntry& old_entry = was.Entries[e];
    const ColorEntry& new_entry = is.Entries[e];
    const std::string name = seemio::FieldName(entry.caption);
    const std::string old_colour = ColourText(old_entry);
    const std::string new_colour = ColourText(new_entry);
    if (old_colour != new_colour) {
      changes.push_back({name, entry.offset, std::nullopt, old_colour, new_colour});
      listed.emplace_back(entry.offset, entry.offset + 3);
    }
    if (old_entry.Extra != new_entry.Extra) {
      changes.push_back({"Extra of " + name, entry.offset + 3, std::nullopt,
                         std::int64_t{old_entry.Extra}, std::int64_t{new_entry.Extra}});
      listed.emplace_back(entry.offset + 3, entry.offset + 4);
    }
  }
  // The header, the trail byte, the hidden slots, and name bytes the name does not show.
  auto rest = seemio::UncoveredChanges(before, after, [&](std::size_t offset, int) {
    return std::any_of(listed.begin(), listed.end(), [&](const auto& range) {
      return offset >= range.first && offset < range.second;
    });
  });
  changes.insert(changes.end(), rest.begin(), rest.end());
  return changes;
}

}  // namespace colours
