#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/format.h"
#include "formats/patch.h"
#include "seemio/changes.h"
#include "seemio/file_session.h"

namespace formats {

// A handset's files as one set: the files of one folder whose names name a kind, matched as
// the registry matches a name, in any case.
struct FolderFile {
  std::string name;  // as the folder holds it, UTF-8
  std::filesystem::path path;
  const Format* kind = nullptr;
};
// An entry of the folder that names no kind, or a subfolder.
struct PassedOver {
  std::string name;  // as the folder holds it (its bytes where they are not UTF-8)
  std::filesystem::path path;
  bool folder = false;
};
struct HandsetFolder {
  std::filesystem::path path;
  // By name. A name of a kind that is no regular file (a dangling link, a FIFO, one whose kind
  // the system will not tell) is here too: reading it fails, naming it.
  std::vector<FolderFile> files;
  std::vector<PassedOver> passed_over;  // by name
  // Temporary files of saves into the folder, for names of a kind (".gain_table.bin.XXXX.tmp"):
  // a save cut short leaves its own.
  std::vector<std::filesystem::path> temporaries;
};
// Lists `folder`. Throws seemio::FileError "Could not read FOLDER: REASON" for one that cannot
// be listed, or is no folder.
HandsetFolder ReadHandsetFolder(const std::filesystem::path& folder);
// The file of `folder` named `name`: the one of exactly that name, else the one of that name
// in another case; none when it holds neither. Throws seemio::FileError naming them when it
// holds no file of exactly that name and several in other cases: which is meant is not guessed.
const FolderFile* FileNamed(const HandsetFolder& folder, std::string_view name);
// The names of `folder` that differ only in case, a group each ("GAIN_TABLE.BIN",
// "gain_table.bin"): a handset holds one file of a name.
std::vector<std::vector<std::string>> CaseVariants(const HandsetFolder& folder);

// What a folder holds that its files' own checks do not tell: names that differ only in case
// (an error on each of them) and temporary files left by saves cut short (a warning).
struct FolderFinding {
  std::filesystem::path path;
  Finding finding;
};
std::vector<FolderFinding> CheckFolder(const HandsetFolder& folder);

// What differs between two handsets' folders: each file of a kind both hold that differs,
// with its rows as `diff KIND A B` lists them, and the files one folder holds alone.
struct FolderDifferences {
  struct File {
    std::string name;
    const Format* kind = nullptr;
    std::vector<seemio::Change> changes;
  };
  std::vector<File> files;
  std::vector<std::string> only_in_a;
  std::vector<std::string> only_in_b;
  bool Same() const { return files.empty() && only_in_a.empty() && only_in_b.empty(); }
};
// Reads every file of a kind of both folders, each with its kind's limits and refusals, and
// compares them, a file of one folder with the one of its name in the other (in another case
// where there is none of exactly that name). Throws seemio::FileError naming a file that cannot
// be read, and names that differ only in case in either folder.
FolderDifferences CompareFolders(const HandsetFolder& a, const HandsetFolder& b);
// The patch set that carries the differences, as `seemtool diff DIR_A DIR_B --json` prints it:
// {"files": [{"name", "kind", "changes"}], "only_in_a": [...], "only_in_b": [...]}, each
// "changes" exactly what `diff KIND A B --json` gives for that file.
std::string PatchSetText(const FolderDifferences& differences);

// What carrying a patch set to a folder did, or why it did not.
struct SetOutcome {
  // Each change no file can take, as "NAME: changes[0] (earpiece-volume): holds 2 where the
  // patch expects 3", and the same in the editor's words ("NAME: Earpiece Volume holds 2 ...");
  // shown text, to be shown as it is.
  std::vector<std::string> refusals;
  std::vector<std::string> said;
  // The files written, with their rows.
  struct Written {
    std::string name;
    std::filesystem::path path;  // where it was saved
    const Format* kind = nullptr;
    std::vector<seemio::Change> changes;
  };
  std::vector<Written> written;
  // Files whose values the set holds already.
  std::size_t unchanged = 0;
  bool Applied() const { return refusals.empty(); }
};
// Carries `set` to the folder `folder`, all or nothing: every file it names is read and its
// patch matched first; when any file is missing or does not hold the set's "before" (and
// `force` is not given), nothing is written and each is named. Else each file that changes is
// saved into `out` (the folder itself, or another that receives the changed files, each under
// the name of a file `out` holds in another case where it holds one), one after another, each
// save atomic, with `options`. A save that fails puts back the files saved before it: the bytes
// each held, or no file where there was none (a link's file removed, the link kept), each only
// while it holds what this run saved, under the save lock; one another program changed since
// is left as it is. It then throws seemio::FileError naming the file that failed, what was put
// back and what was left. A file of `out` that would be replaced but could not be put back (it
// cannot be read, or is over 64 MiB) is refused before anything is written. Throws
// MalformedText for a patch of another kind than its file's name gives.
SetOutcome ApplyPatchSet(const HandsetFolder& folder, const PatchSet& set,
                         const std::filesystem::path& out, bool force,
                         const seemio::FileSession::SaveOptions& options);

}  // namespace formats
