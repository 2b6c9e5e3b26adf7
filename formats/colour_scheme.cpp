/*
 * Converts between the bytes of a colour scheme image and a ColorScheme, and between UTF-8 style
 * names and the big-endian 16-bit units stored in the image. Decoding copies out the name and the
 * entries at the offsets in kSchemeEntries; encoding writes them over a copy of a base image,
 * which supplies all other bytes. StyleNameRefusal is the one test of a name, and EncodeStyleName
 * applies it before writing. Two further helpers turn a colour into HTML text and back.
 */
#include "formats/colour_scheme.h"

#include "formats/format.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "formats/scheme_entries.h"
#include "seemio/codes.h"

namespace colours {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::u16string StyleNameUnits(std::string_view utf8) {
  const std::optional<std::u32string> characters = seemio::Utf8ToCharacters(utf8);
  if (!characters) throw std::invalid_argument("The style name is not valid UTF-8 text");
  std::u16string units;
  for (const char32_t c : *characters) {
    if (c >= 0x10000) {
      // A character past U+FFFF becomes two units: U+1F600 less 0x10000 is 0xF600, whose upper
      // bits give 0xD83D and lower ten bits 0xDE00.
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(c));
    }
  }
  return units;
}

SchemeImage NewSchemeImage() {
  // The braces zero the whole image, so the name starts empty and only the header and trail byte
  // need writing.
  SchemeImage image{};
  const std::uint8_t header[] = {0x00, 0x53, 0x00, 0x43, 0x00, 0x48, 0x00, 0x00};
  std::copy(std::begin(header), std::end(header), image.begin());
  image[kTrailByteOffset] = kTrailByte;
  return image;
}

std::string DecodeStyleName(std::span<const std::uint8_t> image) {
  std::u32string name;
  for (std::size_t k = 0; k < kMaxStyleNameLength; ++k) {
    const std::size_t at = kStyleNameOffset + 2 * k;
    if (at + 1 >= image.size()) break;
    const char16_t unit = static_cast<char16_t>((image[at] << 8) | image[at + 1]);
    if (unit == 0) break;
    // A pair must fit within the 21 units. Without the test on k, a high half in the last unit
    // would take bytes 50 and 51, the trail byte among them, as its low half.
    if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < kMaxStyleNameLength && at + 3 < image.size()) {
      const char16_t low = static_cast<char16_t>((image[at + 2] << 8) | image[at + 3]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        name.push_back(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{low} - 0xDC00));
        // The low half is used up here, so the loop must not read it again as a unit of its own.
        ++k;
        continue;
      }
    }
    name.push_back(unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : char32_t{unit});
  }
  return seemio::CharactersToUtf8(name);
}

std::string StyleNameRefusal(std::string_view utf8) {
  std::u16string units;
  try {
    units = StyleNameUnits(utf8);
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  if (units.find(u'\0') != std::u16string::npos) {
    return "A style name cannot hold the character code 0";
  }
  // The limit counts units, not characters: 20 letters and one character past U+FFFF make 22 units
  // and are refused.
  if (units.size() > kMaxStyleNameLength) {
    return "The style name " + formats::HoldsAtMost(units.size(), kMaxStyleNameLength);
  }
  return {};
}

void EncodeStyleName(std::string_view utf8, std::span<std::uint8_t> image) {
  // Both checks come before the first write, so a call that throws leaves the image as it was.
  if (const std::string refusal = StyleNameRefusal(utf8); !refusal.empty()) {
    throw std::invalid_argument(refusal);
  }
  if (image.size() < kStyleNameEnd) throw std::out_of_range("a scheme image is 304 bytes");
  const std::u16string units = StyleNameUnits(utf8);
  // Clearing first removes the tail of a longer old name and ends the new one with a zero. A full
  // 21 units fill bytes 8 to 49, and byte 50 stays zero.
  std::fill(image.begin() + kStyleNameOffset, image.begin() + kStyleNameEnd, std::uint8_t{0});
  for (std::size_t k = 0; k < units.size(); ++k) {
    image[kStyleNameOffset + 2 * k] = static_cast<std::uint8_t>(units[k] >> 8);
    image[kStyleNameOffset + 2 * k + 1] = static_cast<std::uint8_t>(units[k] & 0xFF);
  }
}

ColorScheme DecodeColorScheme(const SchemeImage& image) {
  ColorScheme scheme;
  scheme.StyleName = DecodeStyleName(image);
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    const std::size_t at = kSchemeEntries[e].offset;
    scheme.Entries[e] = {image[at], image[at + 1], image[at + 2], image[at + 3]};
  }
  return scheme;
}

SchemeImage EncodeColorScheme(const ColorScheme& scheme, const SchemeImage& base) {
  SchemeImage image = base;
  EncodeStyleName(scheme.StyleName, image);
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
  // All three values are checked before any is stored, so a throw never leaves a half-changed
  // colour.
  if (std::min({red, green, blue}) < 0 || std::max({red, green, blue}) > 255) {
    throw std::out_of_range("a colour component lies outside 0 to 255");
  }
  entry.Red = static_cast<std::uint8_t>(red);
  entry.Green = static_cast<std::uint8_t>(green);
  entry.Blue = static_cast<std::uint8_t>(blue);
}

std::string HtmlColour(const ColorEntry& entry) {
  // Exactly enough for "#", six digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", entry.Red, entry.Green, entry.Blue);
  return text;
}

bool SetHtmlColour(ColorEntry& entry, std::string_view text) {
  // Checking length and digits first keeps out signs and spaces, which std::stoul would accept,
  // and means it cannot throw below.
  if (text.size() != 7 || text[0] != '#' ||
      text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string_view::npos) {
    return false;
  }
  // "#FF8000" becomes 0xFF8000, which splits into red 255, green 128 and blue 0.
  const auto rgb = static_cast<std::uint32_t>(std::stoul(std::string(text.substr(1)), nullptr, 16));
  SetRgb(entry, static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
         static_cast<int>(rgb & 0xFF));
  return true;
}

}  // namespace colours
