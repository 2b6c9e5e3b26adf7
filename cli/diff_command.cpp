/*
 * Implements the diff command in two forms, chosen by the number of words given. RunDiff sends
 * three words to DiffFiles, which compares two files of one kind, and two words to DiffFolders,
 * which compares two handsets' folders. Both print what they found and return 0 for the same or 3
 * for different, while errors leave as exceptions. The callback stores the returned number in the
 * caller's exit code.
 */
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "formats/handset_folder.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "seemio/changes.h"
#include "seemio/codes.h"

namespace cli {
namespace {

struct DiffArgs {
  CommonOptions common;
  std::vector<std::string> words;  // KIND A B, or DIR_A DIR_B
};

// `kind` must be a name that FormatNamed knows, because the result is dereferenced untested;
// RunDiff checks it before calling.
int DiffFiles(const std::string& kind, const std::string& a, const std::string& b, bool json) {
  // Each kind reads its files with the limits of its own command, so diff refuses what that
  // command refuses.
  const formats::Format& format = *formats::FormatNamed(kind);
  const formats::DocumentFile before = ReadDocument(format, a);
  const formats::DocumentFile after = ReadDocument(format, b);
  // The files as read: a short scheme is compared as it is, not as a save would complete it.
  const std::vector<seemio::Change> changes =
      format.Differences(before.Session().Bytes(), after.Session().Bytes());
  PrintChanges(kind, changes, json);
  // The exit code is taken from the same list that was printed, so the two agree: an empty list
  // gives 0, one change or more gives 3.
  return changes.empty() ? 0 : 3;
}

// Two handsets' folders: each file of a kind that differs, under its name, with its own
// rows; the files one folder holds alone.
int DiffFolders(const std::string& a, const std::string& b, bool json) {
  const formats::FolderDifferences differences = formats::CompareFolders(
      formats::ReadHandsetFolder(ToPath(a)), formats::ReadHandsetFolder(ToPath(b)));
  // The JSON form is a single text for the whole comparison. The plain form is put together here:
  // first the files that differ, each with its indented changes, then the names only in A, then
  // those only in B.
  if (json) {
    PrintLine(formats::PatchSetText(differences));
  } else {
    for (const formats::FolderDifferences::File& file : differences.files) {
      PrintLine(seemio::ShownText(file.name) + " (" + std::string(file.kind->Name()) + "):");
      for (const seemio::Change& change : file.changes) {
        PrintLine("  " + seemio::ShownText(seemio::ChangeText(change)));
      }
    }
    for (const std::string& name : differences.only_in_a) {
      PrintLine(seemio::ShownText(name) + ": only in A");
    }
    for (const std::string& name : differences.only_in_b) {
      PrintLine(seemio::ShownText(name) + ": only in B");
    }
  }
  return differences.Same() ? 0 : 3;
}

int RunDiff(const DiffArgs& args) {
  const std::vector<std::string>& words = args.words;
  // The parser lets through two or three words and no other number, so after this branch words[0]
  // to words[2] exist.
  if (words.size() == 2) {
    // Both words must be folders. `diff features a.seem`, where the second file was forgotten,
    // normally ends here as a usage error.
    if (!IsFolder(words[0]) || !IsFolder(words[1])) {
      throw UsageError("give KIND A B for two files, or DIR_A DIR_B for two folders");
    }
    return DiffFolders(words[0], words[1], args.common.json);
  }
  // Tested before either file is read, so a mistyped kind is reported as such and DiffFiles can
  // rely on a known one.
  if (!formats::FormatNamed(words[0])) {
    throw UsageError("KIND is " + KindNames() + ", not \"" + Shown(words[0]) + "\"");
  }
  return DiffFiles(words[0], words[1], words[2], args.common.json);
}

}  // namespace

void AddDiffCommand(CLI::App& app, int& exit_code) {
  auto args = std::make_shared<DiffArgs>();
  CLI::App* command = app.add_subcommand(
      "diff", "Show what differs between two files of one kind, as the editors' Changes lists");
  // Paths are checked before any is opened; KIND, where given, is the first word.
  command
      ->add_option("WORDS", args->words,
                   "KIND A B: two files of one kind (seemtool kinds lists the kinds); or "
                   "DIR_A DIR_B: two handsets' folders")
      ->expected(2, 3)
      ->required()
      ->check(PathCheck("input"));
  AddJsonFlag(*command, args->common);
  command->footer(
      "One line per field whose value differs, in the editor's words and order: a control's\n"
      "caption or row label, the value in A, then in B. A changed byte that no field shows\n"
      "is listed by bit (\"byte 0x2C, bit 5: 0 → 1\"); files of different lengths add a\n"
      "\"length\" line. With --json, fields and values take the forms of the kind's own\n"
      "--json view, each with its stable \"key\"; a byte no field shows has \"key\": null\n"
      "and \"field\": null.\n"
      "Exit codes: 0 the files hold the same values, 3 they differ, 1 a file or content\n"
      "error, 2 a usage error.\n\n"
      "Two folders compare every file of a kind they hold (as check finds them): nothing for\n"
      "a file both hold alike, its own lines under its name where it differs, and \"only in\n"
      "A\" or \"only in B\" for a file one holds alone. With --json: {\"files\": [{\"name\",\n"
      "\"kind\", \"changes\"}], \"only_in_a\": [...], \"only_in_b\": [...]}, each \"changes\"\n"
      "exactly what diff KIND A B --json gives, and a patch set that apply carries to another\n"
      "handset's folder. A name of a kind that cannot be read (a dangling link, a FIFO), and a\n"
      "folder holding one name in two cases (gain_table.bin and GAIN_TABLE.BIN), are errors.\n"
      "Examples:\n"
      "  seemtool diff features 0032_0001.seem.orig 0032_0001.seem\n"
      "  seemtool diff stock/ tuned/ --json > tweaks.json\n"
      "  seemtool diff scheme night.sch day.sch --json\n"
      "  seemtool diff gain old/gain_table.bin gain_table.bin && echo unchanged");
  // `exit_code` is held by reference and written when the callback runs during parsing, so the
  // caller's variable must outlive the parse and be read after it. If RunDiff throws, the variable
  // keeps its earlier value.
  command->callback([args, &exit_code] { exit_code = RunDiff(*args); });
}

}  // namespace cli
