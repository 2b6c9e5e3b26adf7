#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace seemio {

// The handset's texts are 8-bit codes, code c being the character U+00c (ISO 8859-1). Code 0
// ends a text in the files, so a text holds codes 1 to 255 only.

// The UTF-8 form of 8-bit codes; every code has one, nothing is replaced.
std::string CodesToUtf8(std::string_view codes);

// A file name with its ASCII letters in lower case: the handset and its tools take names that
// differ only in the case of such letters for one file.
std::string FoldedFileName(std::string_view name);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view text);
// Decodes the UTF-8 character at `at` and moves past it; nothing, and `at` unmoved, for a
// malformed sequence.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at);

// The characters of a UTF-8 text, or none when it is not well-formed.
std::optional<std::u32string> Utf8ToCharacters(std::string_view utf8);
std::string CharactersToUtf8(std::u32string_view characters);

// A control character: codes 0 to 31, 127 and 128 to 159. Every view and message takes this
// one test.
bool IsControlCharacter(char32_t c);
// The escape every view shows for a character that cannot be shown as itself: "\x1B" for a
// code up to FF, "\u200B" for any other of the Basic Multilingual Plane.
std::string EscapedCharacter(char32_t c);

// Text as a terminal or a message shows it: control characters (codes 0 to 31, 127 and 128
// to 159) and bytes that are not UTF-8 as \xHH, so that a name read from a file or a path
// given cannot move the cursor or clear the screen, and a backslash that would read as such an
// escape ("\x1B", "\u200B") as \x5C, as the windows show it: a name typed as the four
// characters A\x1B and one holding A and a real ESC do not look alike. Everything else stays as
// it is. Shown text is not shown again: a message built of it is printed as it is.
std::string ShownText(std::string_view text);
// The same for a message built of shown text, or text whose backslashes are escapes of its
// own (JSON): every backslash stays as it is, so that showing it again changes nothing.
std::string ShownMessage(std::string_view text);

// Composes a letter and the combining accent after it into the one character that has an
// 8-bit code ("e" + U+0301 gives "é"), and the few characters that stand for one of them
// (U+212B ANGSTROM SIGN for "Å"), as Unicode's composed form does for these characters.
// Characters that have no 8-bit code either way are left as they are.
std::string ComposeLatin1(std::string_view utf8);

// A character as a message shows it: "'é' (U+00E9)", or only "U+200B" for one that shows
// nothing by itself (controls, joiners, combining marks).
std::string ShownCharacter(char32_t character);

// A text that has no 8-bit codes. The message begins with what the text is ("The new name").
class CodesError : public std::invalid_argument {
 public:
  CodesError(const std::string& message, bool not_utf8, char32_t character)
      : std::invalid_argument(message), not_utf8_(not_utf8), character_(character) {}

  bool NotUtf8() const { return not_utf8_; }
  // The first character without a code; 0 when the text is not UTF-8.
  char32_t Character() const { return character_; }

 private:
  bool not_utf8_;
  char32_t character_;
};

// The codes of a UTF-8 text. Throws CodesError: "WHAT is not valid UTF-8 text", or
// "WHAT holds the character 'Ā' (U+0100), which has no 8-bit code" (also for U+0000).
std::string Utf8ToCodes(std::string_view utf8, std::string_view what);

}  // namespace seemio
