#pragma once

#include <QString>

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// The same for text output: a control character (codes 0 to 31, 127, 128 to 159) shows as
// \xHH, so that a name read from a file cannot move the cursor or clear the terminal.
std::string ShownText(std::string_view codes);
// The codes of a text given on the command line: a leading byte-order mark is dropped and
// the text is composed (NFC) first, so "e" + U+0301 is the code of "é". Throws ContentError
// naming `what` for text that is not UTF-8 or has a character outside codes 1 to 255.
std::string Utf8ToCodes(std::string_view utf8, const std::string& what);

// A path argument is taken only when its bytes survive the conversion to a QString and back:
// another name would open, or replace, a different file. Checked by the parser (exit 2),
// before any file is opened; `role` says which path an empty one was ("output", "input").
CLI::Validator PathCheck(const std::string& role);
QString ToPath(const std::string& argument);

// Refuses a text of more characters than a field holds; the text is never cut.
void RequireAtMost(const std::string& codes, std::size_t limit, const std::string& what);

// Refuses a change of the byte at `offset` when it lies at or beyond the end of the file
// read: the buffer takes it, but the saved file, as long as the one read, would not.
void RequireInFile(const std::string& file, std::size_t offset, std::size_t length);

// A KEY=VALUE option whose KEY is a decimal number from `low` to `high`, checked by the
// parser; a `high` of kNoLimit takes any number of up to nine digits. `form` names the parts for
// the message ("ROW=LEVEL"); `value_check` gives an error text for a VALUE the command cannot take,
// or an empty one.
CLI::Validator AssignmentCheck(const std::string& form, int low, int high,
                               std::function<std::string(const std::string&)> value_check = {});
inline constexpr int kNoLimit = 999999999;  // the largest KEY of nine digits
// KEY and VALUE of a text AssignmentCheck passed.
std::pair<int, std::string> SplitAssignment(const std::string& text);

// Options shared by every reading command.
struct CommonOptions {
  bool json = false;
  bool force = false;
  std::string out;  // -o: where to write; empty for a command that only reads
  CLI::Option* out_option = nullptr;
};

void AddJsonFlag(CLI::App& command, CommonOptions& options);
CLI::Option* AddOutOption(CLI::App& command, CommonOptions& options, bool required = false);
// --force, for a command that reads a file and may save over it.
void AddForceFlag(CLI::App& command, CommonOptions& options);
// The FILE argument a command reads.
CLI::Option* AddFileArgument(CLI::App& command, std::string& file, const std::string& help);

// A file as it was read, so that a save over it can first see whether another program
// changed it since.
struct ReadSource {
  std::string path;
  std::vector<std::uint8_t> bytes;
};

// Writes bytes through the same atomic save as the editor.
void Save(const std::string& path, std::span<const std::uint8_t> bytes);
// The same, to -o; when that is the file read (by name, link or hard link) and it no longer
// holds what was read, refuses with ContentError unless --force was given.
void Save(const CommonOptions& options, const ReadSource& source,
          std::span<const std::uint8_t> bytes);

void PrintLine(const std::string& text);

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
