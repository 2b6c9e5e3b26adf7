/*
 * Converts between UTF-8, code points and 8-bit codes, and writes text with its control codes and
 * broken bytes made visible. Reading UTF-8 goes through the strict NextCharacter and writing
 * single characters through AppendUtf8, so the rules for valid text stand in one place.
 * Utf8ToCodes accepts only characters up to 0xFF; ComposeLatin1, run before it, joins letters and
 * accents that would otherwise be refused. Codes and code points share their numbers, so no
 * mapping table is needed between them.
 */
#include "seemio/codes.h"

#include "seemio/hex_digit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

namespace seemio {

// Decodes the character at `at` and moves `at` past it. `at` must lie inside the text, as the lead
// byte is read unchecked. On failure `at` stays where it was, which lets Shown escape that one
// byte and go on from the next.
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
    // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot begin a character.
    return std::nullopt;
  }
  if (at + count >= text.size()) return std::nullopt;  // cut off at the end
  for (std::size_t i = 1; i <= count; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: for C3 A9 the lead gives 3, which shifts to 0xC0, and
    // 0x29 makes it 0xE9.
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  // The bytes C0 80 would decode to 0, below the least value 0x80 for two bytes, and are refused.
  // This leaves each character a single accepted spelling.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  at += count + 1;
  return value;
}

namespace {

// Writes the shortest form and checks nothing: a surrogate or a value above 0x10FFFF is written
// too, as bytes that NextCharacter then refuses. 0xE9 becomes C3 A9.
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
  // Wider than IsControlCharacter, as it serves ShownCharacter, which puts the character between
  // quotes: a combining accent there would settle on the opening quote.
  return IsControlCharacter(c) || c == 0xAD || (c >= 0x300 && c <= 0x36F) ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// The pairs of a letter and a combining accent that compose into a character with an 8-bit
// code, and the characters whose composed form is one.
struct Composition {
  char32_t base;
  char32_t mark;
  char32_t composed;
};

// Each composed value is at most 0xFF, so that Utf8ToCodes can store the result in one byte.
constexpr Composition kCompositions[] = {
    {'A', 0x300, 0xC0}, {'A', 0x301, 0xC1}, {'A', 0x302, 0xC2}, {'A', 0x303, 0xC3},
    {'A', 0x308, 0xC4}, {'A', 0x30A, 0xC5}, {'C', 0x327, 0xC7}, {'E', 0x300, 0xC8},
    {'E', 0x301, 0xC9}, {'E', 0x302, 0xCA}, {'E', 0x308, 0xCB}, {'I', 0x300, 0xCC},
    {'I', 0x301, 0xCD}, {'I', 0x302, 0xCE}, {'I', 0x308, 0xCF}, {'N', 0x303, 0xD1},
    {'O', 0x300, 0xD2}, {'O', 0x301, 0xD3}, {'O', 0x302, 0xD4}, {'O', 0x303, 0xD5},
    {'O', 0x308, 0xD6}, {'U', 0x300, 0xD9}, {'U', 0x301, 0xDA}, {'U', 0x302, 0xDB},
    {'U', 0x308, 0xDC}, {'Y', 0x301, 0xDD}, {'a', 0x300, 0xE0}, {'a', 0x301, 0xE1},
    {'a', 0x302, 0xE2}, {'a', 0x303, 0xE3}, {'a', 0x308, 0xE4}, {'a', 0x30A, 0xE5},
    {'c', 0x327, 0xE7}, {'e', 0x300, 0xE8}, {'e', 0x301, 0xE9}, {'e', 0x302, 0xEA},
    {'e', 0x308, 0xEB}, {'i', 0x300, 0xEC}, {'i', 0x301, 0xED}, {'i', 0x302, 0xEE},
    {'i', 0x308, 0xEF}, {'n', 0x303, 0xF1}, {'o', 0x300, 0xF2}, {'o', 0x301, 0xF3},
    {'o', 0x302, 0xF4}, {'o', 0x303, 0xF5}, {'o', 0x308, 0xF6}, {'u', 0x300, 0xF9},
    {'u', 0x301, 0xFA}, {'u', 0x302, 0xFB}, {'u', 0x308, 0xFC}, {'y', 0x301, 0xFD},
    {'y', 0x308, 0xFF},
};

// No character on the right also stands on the left, so one pass over the table replaces a
// character at most once.
constexpr std::pair<char32_t, char32_t> kSingletons[] = {
    {0x037E, ';'}, {0x0387, 0xB7}, {0x1FEF, '`'}, {0x1FFD, 0xB4}, {0x212A, 'K'}, {0x212B, 0xC5},
};

// Combining marks, which may change how the mark before them composes.
bool IsCombining(char32_t c) {
  // Covers far more marks than the compositions use, since a mark missing from that table can
  // still affect how the text composes.
  return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

}  // namespace

// One bad byte makes the whole result none, while empty text gives an empty string.
std::optional<std::u32string> Utf8ToCharacters(std::string_view utf8) {
  std::u32string characters;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> c = NextCharacter(utf8, at);
    if (!c) return std::nullopt;
    characters.push_back(*c);
  }
  return characters;
}

std::string CharactersToUtf8(std::u32string_view characters) {
  std::string out;
  for (const char32_t c : characters) AppendUtf8(out, c);
  return out;
}

// Folds ASCII letters only, independent of the locale. Bytes from 0x80 up pass unchanged, so UTF-8
// stays intact, but É and é remain different names.
std::string FoldedFileName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// Takes in 0x80 to 0x9F as well as the ASCII controls; the no-break space at 0xA0 is not one of
// them.
bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string EscapedCharacter(char32_t c) {
  char escaped[16];
  // Four digits are the least that %04X writes, not the most. A value above 0xFFFF would give five
  // or more, and the readers take only four, so such a character has to be passed as its two
  // surrogates.
  std::snprintf(escaped, sizeof escaped, c <= 0xFF ? "\\x%02X" : "\\u%04X",
                static_cast<unsigned>(c));
  return escaped;
}

namespace {

// Whether the backslash at `at` begins what reads as an escape: \x and two hex digits, or \u
// and four.
bool ReadsAsEscape(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size()) return false;
  const std::size_t digits = text[at + 1] == 'x' ? 2 : text[at + 1] == 'u' ? 4 : 0;
  // The digits must all lie within the text: a backslash and x at the start need a size of at
  // least 4.
  if (digits == 0 || at + 2 + digits > text.size()) return false;
  for (std::size_t i = 0; i < digits; ++i) {
    if (HexDigit(text[at + 2 + i]) < 0) return false;
  }
  return true;
}

std::string Shown(std::string_view text, bool escape_backslashes) {
  std::string shown;
  shown.reserve(text.size());
  // A byte that begins no character is shown as the code it would be.
  const auto escape = [&](unsigned value) { shown += EscapedCharacter(value); };
  for (std::size_t at = 0; at < text.size();) {
    // Printable ASCII goes out a run at a time; only the rest is decoded.
    const std::size_t run = at;
    // The run also takes in backslashes that need no escape, so it stops only at a byte that one
    // of the cases below must handle.
    while (at < text.size() && static_cast<std::uint8_t>(text[at]) >= 0x20 &&
           static_cast<std::uint8_t>(text[at]) < 0x7F &&
           !(escape_backslashes && text[at] == '\\' && ReadsAsEscape(text, at))) {
      ++at;
    }
    shown.append(text.substr(run, at - run));
    if (at >= text.size()) break;
    // A backslash ends the run only when it reads as an escape and escaping is asked for, so no
    // further test is needed.
    if (text[at] == '\\') {
      escape('\\');
      ++at;
      continue;
    }
    const std::size_t start = at;
    const std::optional<char32_t> c = NextCharacter(text, at);
    if (!c) {
      escape(static_cast<std::uint8_t>(text[start]));
      // Only the first byte is given up, as the next may begin a valid character: FF followed by
      // C3 A9 shows as \xFF and then é.
      at = start + 1;
    } else if (IsControlCharacter(*c)) {
      escape(static_cast<unsigned>(*c));
    } else {
      shown.append(text.substr(start, at - start));
    }
  }
  return shown;
}

}  // namespace

// Escapes a backslash that reads as an escape, so the four characters \x1B in a name cannot be
// confused with the control code.
std::string ShownText(std::string_view text) { return Shown(text, true); }

// Leaves backslashes alone, so that escapes already standing in a message are not escaped a second
// time.
std::string ShownMessage(std::string_view text) { return Shown(text, false); }

std::string ComposeLatin1(std::string_view utf8) {
  const std::optional<std::u32string> characters = Utf8ToCharacters(utf8);
  // Text that is not valid UTF-8 comes back unchanged, which leaves reporting it to a later step
  // such as Utf8ToCodes.
  if (!characters) return std::string(utf8);
  std::u32string composed;
  for (std::size_t i = 0; i < characters->size(); ++i) {
    char32_t c = (*characters)[i];
    for (const auto& [from, to] : kSingletons) {
      if (c == from) c = to;
    }
    // A second mark after the accent could compose first; such text keeps its marks.
    const bool pair = i + 1 < characters->size() &&
                      (i + 2 >= characters->size() || !IsCombining((*characters)[i + 2]));
    // For e followed by U+0301, the search gives 0xE9 and the inner step skips the accent. With
    // U+0323 after the accent there is no pair, and all three characters stay. A pair that is not
    // in the table stays as it is too.
    if (pair) {
      for (const Composition& composition : kCompositions) {
        if (composition.base == c && composition.mark == (*characters)[i + 1]) {
          c = composition.composed;
          ++i;
          break;
        }
      }
    }
    composed.push_back(c);
  }
  return CharactersToUtf8(composed);
}

std::string CodesToUtf8(std::string_view codes) {
  // Most names are ASCII, which is its own UTF-8.
  if (std::all_of(codes.begin(), codes.end(),
                  [](char c) { return static_cast<std::uint8_t>(c) < 0x80; })) {
    return std::string(codes);
  }
  std::string out;
  out.reserve(codes.size());
  // The cast matters where char is signed: the code 0xE9 would otherwise turn into a huge value
  // instead of U+00E9. Each code from 0x80 up takes two bytes, so the reserved size is only a
  // starting point.
  for (const char code : codes) AppendUtf8(out, static_cast<std::uint8_t>(code));
  return out;
}

// Empty text counts as valid. The decoded characters are dropped, so checking a text needs no
// memory.
bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (!NextCharacter(text, at)) return false;
  }
  return true;
}

std::string ShownCharacter(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  // A tab gives just U+0009, whereas Ā gives 'Ā' (U+0100).
  if (ShowsNothing(character)) return code;
  std::string shown = "'";
  AppendUtf8(shown, character);
  return shown + "' (" + code + ")";
}

// The reverse of CodesToUtf8 for every code but zero, which is refused. `what` opens the error
// message and so should name the text being converted. A throw discards the codes gathered so far,
// so no caller sees half a result.
std::string Utf8ToCodes(std::string_view utf8, std::string_view what) {
  // ASCII but the zero is its own code.
  if (std::all_of(utf8.begin(), utf8.end(),
                  [](char c) { return c != 0 && static_cast<std::uint8_t>(c) < 0x80; })) {
    return std::string(utf8);
  }
  std::string codes;
  codes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> c = NextCharacter(utf8, at);
    if (!c) throw CodesError(std::string(what) + " is not valid UTF-8 text", true, 0);
    // A letter followed by a separate accent fails here, as U+0301 is above 0xFF, unless
    // ComposeLatin1 has joined the two first.
    if (*c == 0 || *c > 0xFF) {
      throw CodesError(std::string(what) + " holds the character " + ShownCharacter(*c) +
                           ", which has no 8-bit code",
                       false, *c);
    }
    // The value is at most 0xFF by now, so the cast loses nothing: C3 A9 becomes the single byte
    // E9.
    codes.push_back(static_cast<char>(*c));
  }
  return codes;
}

}  // namespace seemio
