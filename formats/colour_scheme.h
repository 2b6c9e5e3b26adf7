#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace colours {

// A whole spcolor.sch file as held in memory.
inline constexpr std::size_t kSchemeSize = 304;
using SchemeImage = std::array<std::uint8_t, kSchemeSize>;

// The byte after the style name area; a new scheme holds kTrailByte there, and every save
// keeps the value read.
inline constexpr std::size_t kTrailByteOffset = 51;
inline constexpr std::uint8_t kTrailByte = 0x3F;

inline constexpr std::size_t kEntryCount = 49;
// The style name stands from offset 8 to 50 as 16-bit big-endian units, as the header's
// "SCH" does, ended by a zero unit: at most 21 of them.
inline constexpr std::size_t kStyleNameOffset = 8;
inline constexpr std::size_t kStyleNameEnd = kTrailByteOffset;  // one past the name area
inline constexpr std::size_t kMaxStyleNameLength = 21;

struct ColorEntry {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  std::uint8_t Extra = 0;

  friend bool operator==(const ColorEntry&, const ColorEntry&) = default;
};

// The decoded scheme. Header, trail byte and hidden slots are not part of it: they stay in
// the image it was decoded from.
struct ColorScheme {
  std::string StyleName;  // UTF-8
  std::array<ColorEntry, kEntryCount> Entries{};

  friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};

// Header 00 53 00 43 00 48 00 00 ("SCH" as 16-bit characters), trail byte 0x3F, all else 0.
SchemeImage NewSchemeImage();

// Any 304 bytes decode.
ColorScheme DecodeColorScheme(const SchemeImage& image);

// The style name held by the name area, as UTF-8: one character a unit (a surrogate pair
// one character; a unit that is half of none shows as U+FFFD), up to the first zero unit or
// the 21st unit. Byte 50 is never read.
std::string DecodeStyleName(std::span<const std::uint8_t> image);
// The 16-bit units of a name as it is stored: one a character, a surrogate pair for one past
// U+FFFF. Throws std::invalid_argument for text that is not UTF-8.
std::u16string StyleNameUnits(std::string_view utf8);
// Why `utf8` cannot be a style name ("The style name has 22 characters; a style name holds
// at most 21"), or empty when it can: it must fit 21 units and hold no zero character.
std::string StyleNameRefusal(std::string_view utf8);
// Writes `utf8` into the name area, the units then zero bytes through offset 50, and nothing
// else. Throws std::invalid_argument with the refusal's words for a name that cannot be one:
// the name area has no room for more, and a name is never cut.
void EncodeStyleName(std::string_view utf8, std::span<std::uint8_t> image);

// A copy of `base` with the style name area and the 49 entries written from `scheme`.
// Throws std::invalid_argument for a name that cannot be one, as EncodeStyleName does.
SchemeImage EncodeColorScheme(const ColorScheme& scheme, const SchemeImage& base);

// The colour as red, green and blue of 0 to 255, as a colour picker gives them; Extra keeps
// its value. A window builds its colour from the entry's Red, Green and Blue directly.
void SetRgb(ColorEntry& entry, int red, int green, int blue);

// The colour as HTML writes it, "#RRGGBB".
std::string HtmlColour(const ColorEntry& entry);
// Sets Red, Green and Blue from "#RRGGBB" (hex digits of either case); gives false and
// changes nothing for any other text.
bool SetHtmlColour(ColorEntry& entry, std::string_view text);

}  // namespace colours
