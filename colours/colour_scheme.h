#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
  std::string StyleName;  // 8-bit codes 1 to 255
  std::array<ColorEntry, kEntryCount> Entries{};

  friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};

// Header 00 53 00 43 00 48 00 00 ("SCH" as 16-bit characters), trail byte 0x3F, all else 0.
SchemeImage NewSchemeImage();

// Any 304 bytes decode. The name can come out longer than encoding accepts (up to 41
// characters) when the file was not written by this editor.
ColorScheme DecodeColorScheme(const SchemeImage& image);

// A copy of `base` with the style name area and the 49 entries written from `scheme`.
// Throws std::invalid_argument for a name of more than 21 characters or one holding code 0:
// the name area has no room for more, and it is never cut.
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
