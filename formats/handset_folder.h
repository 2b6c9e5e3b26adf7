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
struct HandsetFolder {
  std::filesystem::path path;
  std::vector<FolderFile> files;         // by name
  std::vector<std::string> passed_over;  // files of no kind, and subfolders ("photos/")
};
// Lists `folder`. Throws seemio::FileError "Could not read FOLDER: REASON" for one that cannot
// be listed, or is no folder.
HandsetFolder ReadHandsetFolder(const std::filesystem::path& folder);
// The file of `folder` named `name` in any case, or none.
const FolderFile* FileNamed(const HandsetFolder& folder, std::string_view name);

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
// compares them. Throws seemio::FileError naming a file that cannot be read.
FolderDifferences CompareFolders(const HandsetFolder& a, const HandsetFolder& b);
// The patch set that carries the differences, as `seemtool diff DIR_A DIR_B --json` prints it:
// {"files": [{"name", "kind", "changes"}], "only_in_a": [...], "only_in_b": [...]}, each
// "changes" exactly what `diff KIND A B --json` gives for that file.
std::string PatchSetText(const FolderDifferences& differences);

// What carrying a patch set to a folder did, or why it did not.
struct SetOutcome {
  // Each change no file can take, as "NAME: changes[0] (earpiece-volume): holds 2 where the
  // patch expects 3", and the same in the editor's words ("NAME: Earpiece Volume holds 2 ...").
  std::vector<std::string> refusals;
  std::vector<std::string> said;
  // The files written, with their rows.
  struct Written {
    std::string name;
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
// saved into `out` (the folder itself, or another that receives the changed files), one after
// another, each save atomic, with `options`. A save that fails puts back the files saved
// before it and throws seemio::FileError naming the file that failed and what was put back.
// Throws MalformedText for a patch of another kind than its file's name gives.
SetOutcome ApplyPatchSet(const HandsetFolder& folder, const PatchSet& set,
                         const std::filesystem::path& out, bool force,
                         const seemio::FileSession::SaveOptions& options);

}  // namespace formats
