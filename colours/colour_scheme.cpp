/*
 * Converts between the byte image of a colour scheme and a ColorScheme with a name and colour
 * entries, and between an entry and its "#RRGGBB" text. Decoding and encoding share the offsets in
 * kSchemeEntries. Encoding works on a copy of a base image, so bytes it does not set are carried
 * over.
 */
#include "colours/colour_scheme.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "colours/scheme_entries.h"

namespace colours {
namespace {

constexpr std::size_t kNameStart = 8;
constexpr std::size_t kNameLastRead = 49;           // offset 50 is written, never read
constexpr std::size_t kNameEnd = kTrailByteOffset;  // one past the name area

}  // namespace

SchemeImage NewSchemeImage() {
  SchemeImage image{};
  const std::uint8_t header[] = {0x00, 0x53, 0x00, 0x43, 0x00, 0x48, 0x00, 0x00};
  std::copy(std::begin(header), std::end(header), image.begin());
  image[kTrailByteOffset] = kTrailByte;
  return image;
}

ColorScheme DecodeColorScheme(const SchemeImage& image) {
  ColorScheme scheme;
  // The walk goes one byte at a time from offset 9, so a non-zero high byte after the first
  // unit is a character of its own; the first unit's high byte is never looked at.
  for (std::size_t i = kNameStart + 1; i <= kNameLastRead; ++i) {
    // For "AB", offsets 9 and 11 hold the letters. The zero at 10 is skipped because 11 is not
    // zero; the zeros at 12 and 13 end the name.
    if (image[i] != 0) {
      scheme.StyleName.push_back(static_cast<char>(image[i]));
    } else if (i == kNameLastRead || image[i + 1] == 0) {
      break;
    }
  }
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    const std::size_t at = kSchemeEntries[e].offset;
    scheme.Entries[e] = {image[at], image[at + 1], image[at + 2], image[at + 3]};
  }
  return scheme;
}

SchemeImage EncodeColorScheme(const ColorScheme& scheme, const SchemeImage& base) {
  const std::string& name = scheme.StyleName;
  if (name.size() > kMaxStyleNameLength) {
    throw std::invalid_argument("The style name has " + std::to_string(name.size()) +
                                " characters; a style name holds at most " +
                                std::to_string(kMaxStyleNameLength));
  }
  // Decoding would take an embedded zero as the end of the name and lose the rest.
  if (name.find('\0') != std::string::npos) {
    throw std::invalid_argument("A style name cannot hold the character code 0");
  }
  SchemeImage image = base;
  // Clears the old name first, so that the tail of a longer one does not survive.
  std::fill(image.begin() + kNameStart, image.begin() + kNameEnd, std::uint8_t{0});
  for (std::size_t k = 0; k < name.size(); ++k) {
    // Character 0 goes to offset 9 and character 1 to offset 11; the high bytes stay zero.
    image[kNameStart + 2 * k + 1] = static_cast<std::uint8_t>(name[k]);
  }
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    const std::size_t at = kSchemeEntries[e].offset;
    const ColorEntry& entry = scheme.Entries[e];
    image[at] = entry.Red;
    image[at + 1] = entry.Green;
    image[at + 2] = entry.Blue;
    image[at + 3] = entry.Extra;
  }
  return image;
}

void SetRgb(ColorEntry& entry, int red, int green, int blue) {
  // All three are tested before any is stored, so a throw leaves the entry unchanged.
  if (std::min({red, green, blue}) < 0 || std::max({red, green, blue}) > 255) {
    throw std::out_of_range("a colour component lies outside 0 to 255");
  }
  entry.Red = static_cast<std::uint8_t>(red);
  entry.Green = static_cast<std::uint8_t>(green);
  entry.Blue = static_cast<std::uint8_t>(blue);
}

std::string HtmlColour(const ColorEntry& entry) {
  // Room for "#", six digits and the terminating zero. Extra is not part of the text.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", entry.Red, entry.Green, entry.Blue);
  return text;
}

bool SetHtmlColour(ColorEntry& entry, std::string_view text) {
  // With six hex digits assured, stoul below can neither throw nor accept a sign or a space.
  if (text.size() != 7 || text[0] != '#' ||
      text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string_view::npos) {
    return false;
  }
  const auto rgb = static_cast<std::uint32_t>(std::stoul(std::string(text.substr(1)), nullptr, 16));
  // "#1A2B3C" gives 26, 43 and 60; Extra keeps its value.
  SetRgb(entry, static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
         static_cast<int>(rgb & 0xFF));
  return true;
}

}  // namespace colours
