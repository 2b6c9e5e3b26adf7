/*
 * Gives the commands their shared steps: checking arguments, turning text into 8-bit codes and
 * back, reading a document, changing it, saving it and printing results. Validators made here run
 * while the command line is parsed, and ToPath and SplitAssignment later rely on their checks. A
 * changing command goes from ReadDocument through SetField to Save, which hands the bytes to
 * SaveTo and then prints findings about them. Errors in how a command was called leave as
 * UsageError, refused content as ContentError. The one state shared between calls is the list
 * behind Saved(), which grows with each file saved.
 */
#include "cli/cli_common.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "formats/checks.h"
#include "formats/json_values.h"
#include "formats/kinds.h"
#include "formats/patch.h"
#include "formats/read_file.h"
#include "formats/text_form.h"
#include "seemio/codes.h"

namespace cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// ReadText compares with the same "-" to mean standard input.
constexpr std::string_view kStandardOutput = "-";

// Takes ASCII digits alone: a sign, a space or an empty text fails. The number's size is not
// looked at, so a caller must bound the length before std::stoi.
bool IsDecimal(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string CodesToUtf8(std::string_view codes) { return seemio::CodesToUtf8(codes); }

std::string ShownText(std::string_view codes) {
  return seemio::ShownText(seemio::CodesToUtf8(codes));
}

std::string GivenText(std::string_view utf8) {
  // The mark goes before composing, and only one at the very start is dropped.
  if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
  return seemio::ComposeLatin1(utf8);
}

std::string Utf8ToCodes(std::string_view utf8, const std::string& what) {
  try {
    return seemio::Utf8ToCodes(GivenText(utf8), what);
  } catch (const seemio::CodesError& error) {
    throw ContentError(error.what());
  }
}

CLI::Validator PathCheck(const std::string& role) {
  // The validator runs after this function has returned, so it holds its own copy of `role`. An
  // empty string returned means the path is accepted.
  return CLI::Validator(
      [role](std::string& text) -> std::string {
        if (text.empty()) return "the " + role + " path is empty";
        if (!seemio::PathFromUtf8(text)) {
          return "the path \"" + seemio::ShownText(text) +
                 "\" is not valid UTF-8; taken as a name it would stand for another file";
        }
        return {};
      },
      "", "");
}

// A text that does not convert gives an empty path and no error, so an argument must have passed
// PathCheck first.
std::filesystem::path ToPath(const std::string& argument) {
  // The parser has checked every path argument.
  return seemio::PathFromUtf8(argument).value_or(std::filesystem::path());
}

std::string Shown(const std::string& argument) { return seemio::ShownText(argument); }

bool IsFolder(const std::string& argument) {
  std::error_code error;
  // The overload with an error code does not throw, and it follows links, so a link to a folder
  // counts as a folder.
  const std::filesystem::file_status status = std::filesystem::status(ToPath(argument), error);
  // A path where nothing stands, or under a file, is no folder; reading it says so.
  if (error && error != std::errc::no_such_file_or_directory &&
      error != std::errc::not_a_directory) {
    throw seemio::FileError(formats::CouldNotRead(Shown(argument), error.message()));
  }
  return std::filesystem::is_directory(status);
}

CLI::Validator AssignmentCheck(const std::string& form, int low, int high,
                               std::function<std::string(const std::string&)> value_check) {
  const std::string key = form.substr(0, form.find('='));
  // Everything is captured by copy, since the parser calls this after the arguments of
  // AssignmentCheck are gone.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        const std::size_t equals = text.find('=');
        const std::string number = text.substr(0, equals);
        // The order matters: std::stoi runs only on one to nine digits, and 999999999 still fits
        // an int. Without the test for '=', "12" would pass as a bare number, because substr up to
        // npos gives the whole text. Ten digits are refused even when leading zeros make the value
        // small.
        if (equals == std::string::npos || !IsDecimal(number) || number.size() > 9 ||
            std::stoi(number) < low || std::stoi(number) > high) {
          // With form "ROW=LEVEL" and limits 0 to 7, "9=1" gives: takes ROW=LEVEL with ROW from 0
          // to 7, not "9=1".
          const std::string range =
              high >= kNoLimit ? " a number"
                               : " from " + std::to_string(low) + " to " + std::to_string(high);
          return "takes " + form + " with " + key + range + ", not \"" + text + "\"";
        }
        // "3=" hands an empty VALUE to the check; with no check given, any VALUE passes.
        return value_check ? value_check(text.substr(equals + 1)) : std::string();
      },
      form, "");
}

// Splits at the first '=', as the check does: "3=a=b" gives 3 and "a=b", and "007=x" gives 7.
std::pair<int, std::string> SplitAssignment(const std::string& text) {
  const std::size_t equals = text.find('=');
  return {std::stoi(text.substr(0, equals)), text.substr(equals + 1)};
}

// The parser keeps a reference to `kind`, so the string must outlive the parsing.
void AddKindOption(CLI::App& command, std::string& kind) {
  command.add_option("--kind", kind,
                     "The kind of FILE (seemtool kinds lists them); without it, the file's name "
                     "says");
}

void AddJsonFlag(CLI::App& command, CommonOptions& options) {
  command.add_flag("--json", options.json, "Print one JSON object instead of text");
}

CLI::Option* AddOutOption(CLI::App& command, CommonOptions& options, bool required) {
  options.out_option =
      command
          .add_option("-o,--output", options.out,
                      "Write the result to this file (it may be the input file; - is standard "
                      "output)")
          ->check(PathCheck("output"));
  if (required) options.out_option->required();
  return options.out_option;
}

// Call AddOutOption on the same options first, since it sets the out_option used here. The parser
// then refuses --force without -o.
void AddForceFlag(CLI::App& command, CommonOptions& options) {
  command
      .add_flag("--force", options.force,
                "Save over the file read even when another program changed it since")
      ->needs(options.out_option);
}

CLI::Option* AddFileArgument(CLI::App& command, std::string& file, const std::string& help) {
  return command.add_option("FILE", file, help)->check(PathCheck("input"));
}

formats::DocumentFile ReadDocument(const formats::Format& format, const std::string& file) {
  formats::DocumentFile read(format);
  read.Doc().KeepHistory(false);
  read.Read(ToPath(file));
  return read;
}

namespace {

std::vector<std::string>& Saved() {
  static std::vector<std::string> saved;
  return saved;
}

seemio::FileSession::SaveOptions SaveOptionsOf(bool force) {
  seemio::FileSession::SaveOptions options = formats::WithLeftTemporariesRemoved({});
  options.allow_stream = true;
  // Every question but the changed-on-disk one is answered yes. That one is answered yes only
  // under --force; a no makes the save return false, which SaveTo turns into an error.
  options.confirm = [force](seemio::SaveQuestion question) {
    return question != seemio::SaveQuestion::kChangedOnDisk || force;
  };
  return options;
}

// "-" is standard output, checked with everything else printed when the command ends; any
// other output is saved by `save`, which is false when the file changed on disk.
void SaveTo(const std::string& out, std::span<const std::uint8_t> bytes,
            const std::function<bool(const std::filesystem::path&)>& save) {
  if (out == kStandardOutput) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return;
  }
  if (!save(ToPath(out))) {
    throw ContentError(Shown(out) +
                       " changed on disk since it was read; nothing was written (--force "
                       "replaces it anyway)");
  }
  // Reached only when `save` returned true, so a refused save is never listed; nor is standard
  // output, which returned above.
  Saved().push_back(Shown(out));
}

}  // namespace

const std::vector<std::string>& SavedOutputs() { return Saved(); }

void NoteSaved(const std::string& shown) { Saved().push_back(shown); }

void Save(const CommonOptions& options, formats::DocumentFile& file) {
  const formats::Document& document = file.Doc();
  SaveTo(options.out, document.Bytes(), [&](const std::filesystem::path& path) {
    return file.Save(path, SaveOptionsOf(options.force));
  });
  // The findings come after the write, so they warn about the result but do not hold it back.
  ReportFindings(document.Kind(), document.Bytes(), options.out);
}

void Save(const std::string& out, std::span<const std::uint8_t> bytes,
          const formats::Format* kind) {
  // This session has read no file, so it has no earlier content to compare the target with, and
  // force stays off.
  seemio::FileSession session;
  SaveTo(out, bytes, [&](const std::filesystem::path& path) {
    return session.Save(path, bytes, SaveOptionsOf(false));
  });
  if (kind) ReportFindings(*kind, bytes, out);
}

void ReportFindings(const formats::Format& kind, std::span<const std::uint8_t> bytes,
                    const std::string& out) {
  // Only the last part of the path is passed on, "mma_ucp" for "out/mma_ucp"; standard output has
  // no name to give.
  const std::string name =
      out == kStandardOutput ? std::string() : seemio::PathToUtf8(ToPath(out).filename());
  for (const formats::Finding& finding : formats::CheckFile(kind, bytes, name)) {
    std::fprintf(stderr, "seemtool: %s: %s: %s\n", formats::SeverityName(finding.severity),
                 Shown(out).c_str(), seemio::ShownMessage(finding.text).c_str());
  }
}

const formats::Format& KindOf(const std::string& file, const std::string& named_kind) {
  // A named kind is final: an unknown one is an error even where the file's name would have told
  // the kind.
  if (!named_kind.empty()) {
    if (const formats::Format* format = formats::FormatNamed(named_kind)) return *format;
    throw UsageError("--kind takes " + KindNames() + ", not \"" + Shown(named_kind) + "\"");
  }
  const std::string name = seemio::PathToUtf8(ToPath(file).filename());
  if (const formats::Format* format = formats::FormatForFile(name)) return *format;
  throw UsageError(Shown(file) + " is named as no kind of file; say which with --kind (" +
                   KindNames() + ")");
}

std::string KindNames() {
  std::string names;
  const auto all = formats::AllFormats();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Three names join as "a, b or c", two as "a or b", and one stands alone.
    names += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + std::string(all[i]->Name());
  }
  return names;
}

std::string ReadText(const std::string& file) {
  if (file != kStandardOutput) return formats::ReadTextFile(ToPath(file));
  // Said as "could not write to standard output" is.
  return formats::ReadTextStream("standard input", "could not read standard input",
                                 [](char* into, std::size_t most) -> std::ptrdiff_t {
                                   const std::size_t n = std::fread(into, 1, most, stdin);
                                   // Bytes that arrived before a failure are handed over first; -1
                                   // is returned only when a read brings nothing. Zero without an
                                   // error is the end of the input.
                                   if (n == 0 && std::ferror(stdin)) return -1;
                                   return static_cast<std::ptrdiff_t>(n);
                                 });
}

void SetField(formats::Document& document, const formats::Field& field, const formats::Value& value,
              const std::string& file) {
  // An empty refusal means the value was taken. The message promises that nothing was written, so
  // set every field before calling Save.
  if (const std::string refusal = document.Set(field, value); !refusal.empty()) {
    throw ContentError(Shown(file) + ": " + refusal + "; nothing was written");
  }
}

void PrintChanges(const std::string& kind, const std::vector<seemio::Change>& changes, bool json) {
  if (json) {
    // The JSON form prints its line even for an empty list, where the text form prints nothing.
    PrintLine(DiffJson(kind, changes));
    return;
  }
  for (const seemio::Change& change : changes) {
    PrintLine(seemio::ShownText(seemio::ChangeText(change)));
  }
}

std::string DiffJson(const std::string& kind, const std::vector<seemio::Change>& changes) {
  return formats::PatchText(kind, changes);
}

void PrintLine(const std::string& text) {
  // Written by length, so a zero character inside the text does not cut it short.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

formats::Field FindField(const formats::Document& document, const std::string& name) {
  if (std::optional<formats::Field> field = document.Find(name)) return *field;
  throw UsageError("no control is named \"" + name + "\"");
}

}  // namespace cli
