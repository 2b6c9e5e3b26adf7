#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/document.h"
#include "formats/document_file.h"
#include "formats/format.h"
#include "formats/json_writer.h"
#include "seemio/changes.h"
#include "seemio/file_session.h"

namespace cli {

using formats::JsonWriter;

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
// A text given on the command line as the files take it: a leading byte-order mark is
// dropped and a letter with a combining accent is composed (NFC), so "e" + U+0301 is "é".
std::string GivenText(std::string_view utf8);
// The codes of a text given on the command line, after GivenText. Throws ContentError
// naming `what` for text that is not UTF-8 or has a character outside codes 1 to 255.
std::string Utf8ToCodes(std::string_view utf8, const std::string& what);

// A path argument is taken only when it is UTF-8 without a zero character: another name
// would open, or replace, a different file. Checked by the parser (exit 2), before any file is
// opened; `role` says which path an empty one was ("output", "input"). "-" is standard
// output where an output may be one.
CLI::Validator PathCheck(const std::string& role);
std::filesystem::path ToPath(const std::string& argument);
// The path as messages show it.
std::string Shown(const std::string& argument);
// Whether a path argument names a folder. Throws seemio::FileError "Could not read PATH:
// REASON" where the system cannot tell (a path past its length limit, a folder it may not look
// into), rather than take it for a file.
bool IsFolder(const std::string& argument);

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

// Reads `file` as a document of `format`, with the kind's own limits and refusals, as a
// document file: a save over it can first see whether another program changed it since. A
// command makes each change once, and keeps no history.
formats::DocumentFile ReadDocument(const formats::Format& format, const std::string& file);

// Writes what the document holds through its file session, as the editor saves: atomic,
// keeping the old file's owner, mode, ACL and attributes, under the save lock. "-", a device,
// a pipe or an open descriptor is written as a stream. When the output is the file read (by
// name, link or hard link) and it no longer holds what was read, refuses with ContentError
// unless --force was given. What was written is then checked, and each finding printed on
// standard error.
void Save(const CommonOptions& options, formats::DocumentFile& file);
// The same for a file the command did not read; `kind` is the kind of file it is, whose
// findings are printed, or none.
void Save(const std::string& out, std::span<const std::uint8_t> bytes,
          const formats::Format* kind = nullptr);

// The outputs this command has saved so far, as messages show them: a failure after a save
// says that the file was saved all the same.
const std::vector<std::string>& SavedOutputs();
// Adds a file saved by other means than Save (a patch set's), as messages show it.
void NoteSaved(const std::string& shown);

// Prints each finding about a file of `kind` written to `out`, as "seemtool: warning: ...".
void ReportFindings(const formats::Format& kind, std::span<const std::uint8_t> bytes,
                    const std::string& out);

// The kind of a file: the one named, or the one whose file name it has; UsageError when
// neither says.
const formats::Format& KindOf(const std::string& file, const std::string& named_kind);
// The names of every kind, for messages: "features, options, ... or scheme".
std::string KindNames();
// Adds --kind, the kind of FILE where its name does not say. Its help names no kind: a help
// text is made for every command run, and the described kinds are read only where a command
// needs one.
void AddKindOption(CLI::App& command, std::string& kind);
// The whole of a text file a command takes (a patch, a text form); "-" is standard input.
std::string ReadText(const std::string& file);

// Sets a field named on the command line, as a user's change does. A value the field cannot
// take, or a byte past the end of the file, is refused with ContentError naming the file.
void SetField(formats::Document& document, const formats::Field& field, const formats::Value& value,
              const std::string& file);

void PrintLine(const std::string& text);
// The rows of a Changes panel as diff --json prints them: "kind" and "changes", each with its
// key (null for a byte no field shows), field, offset, bit, before and after.
std::string DiffJson(const std::string& kind, const std::vector<seemio::Change>& changes);
// The changes in the Changes panel's words, a line each, or as DiffJson with `json`.
void PrintChanges(const std::string& kind, const std::vector<seemio::Change>& changes, bool json);

// The field of a kind named by its key, control name or exact caption; UsageError otherwise.
formats::Field FindField(const formats::Document& document, const std::string& name);

// A check-box mark for text output.
inline const char* Mark(bool checked) { return checked ? "[x]" : "[ ]"; }

}  // namespace cli
