#include "seemio/codes.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace seemio {
namespace {

// Decodes the character at `at` and moves past it; nothing for a malformed sequence.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t count = 0;
  char32_t value = 0;
  char32_t least = 0;  // the smallest value of this length: smaller ones are overlong
  if ((lead & 0xE0) == 0xC0) {
    count = 1, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    count = 2, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    count = 3, value = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + count >= text.size()) return std::nullopt;  // cut off at the end
  for (std::size_t i = 1; i <= count; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  at += count + 1;
  return value;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Characters that print as nothing, or move or reshape the text around them.
bool ShowsNothing(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x300 && c <= 0x36F) ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF);
}

}  // namespace

std::string CodesToUtf8(std::string_view codes) {
  std::string out;
  out.reserve(codes.size());
  for (const char code : codes) AppendUtf8(out, static_cast<std::uint8_t>(code));
  return out;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (!NextCharacter(text, at)) return false;
  }
  return true;
}

std::string ShownCharacter(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  if (ShowsNothing(character)) return code;
  std::string shown = "'";
  AppendUtf8(shown, character);
  return shown + "' (" + code + ")";
}

std::string Utf8ToCodes(std::string_view utf8, std::string_view what) {
  std::string codes;
  codes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> c = NextCharacter(utf8, at);
    if (!c) throw CodesError(std::string(what) + " is not valid UTF-8 text", true, 0);
    if (*c == 0 || *c > 0xFF) {
      throw CodesError(std::string(what) + " holds the character " + ShownCharacter(*c) +
                           ", which has no 8-bit code",
                       false, *c);
    }
    codes.push_back(static_cast<char>(*c));
  }
  return codes;
}

}  // namespace seemio
