#pragma once

#include <QString>

#include <CLI/CLI.hpp>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

// A command line that is well formed for the parser but asks for something impossible
// ("--off" on a radio button, an offset that is not hexadecimal). Exit code 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file whose content, or a value given, the command cannot take (a name too long, a
// character outside the 8-bit set). Exit code 1, like a file error.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Terminal text is UTF-8; the files hold 8-bit codes, mapped by ISO 8859-1.
std::string CodesToUtf8(std::string_view codes);
// Throws ContentError naming `what` for text that is not UTF-8 or has a character outside
// codes 1 to 255.
std::string Utf8ToCodes(std::string_view utf8, const std::string& what);

QString ToPath(const std::string& argument);

// Refuses a text of more characters than a field holds; the text is never cut.
void RequireAtMost(const std::string& codes, std::size_t limit, const std::string& what);

// Options shared by every reading command.
struct CommonOptions {
  bool json = false;
  std::string out;  // -o: where to write; empty for a command that only reads
};

void AddJsonFlag(CLI::App& command, CommonOptions& options);
void AddOutOption(CLI::App& command, CommonOptions& options, bool required = false);

// Writes bytes through the same atomic save as the editor.
void Save(const std::string& path, std::span<const std::uint8_t> bytes);

void PrintLine(const std::string& text);

}  // namespace cli

namespace cli {

// The row of a table whose control name or exact caption is `name`; UsageError otherwise.
template <class Table, class NameOf, class CaptionOf>
std::size_t FindControl(const Table& table, const std::string& name, NameOf name_of,
                        CaptionOf caption_of) {
  for (std::size_t i = 0; i < std::size(table); ++i) {
    if (name == name_of(table[i]) || CodesToUtf8(caption_of(table[i])) == name) return i;
  }
  throw UsageError("no control is named \"" + name + "\"");
}

// A check-box mark for text output.
inline const char* Mark(bool checked) { return checked ? "[x]" : "[ ]"; }

}  // namespace cli
