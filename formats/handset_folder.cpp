/*
 * Sorts a folder's entries by the kind their names match, and on that listing finds names that
 * clash in case, compares two folders, writes their differences as JSON and applies a set of
 * patches. The listing holds names, paths and kinds but no bytes, so comparing and patching read
 * each file when they come to it. Names are looked up by exact spelling first and by case-blind
 * match second. Applying a set goes in three passes: patch every file in memory, note what each
 * target holds, then save one by one, putting earlier saves back if a later one fails.
 */
#include "formats/handset_folder.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <utility>

#include "formats/document_file.h"
#include "formats/json_stream.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "formats/text_form.h"
#include "seemio/codes.h"

namespace formats {
namespace {

namespace fs = std::filesystem;

// A file of the folder that a failed set puts back, read whole: one larger is refused.
constexpr std::size_t kMostPutBack = std::size_t{64} << 20;

std::string NameOf(const fs::path& path) { return seemio::PathToUtf8(path.filename()); }

DocumentFile ReadOne(const FolderFile& file) {
  DocumentFile read(*file.kind);
  // Set before the read: these documents live for one comparison or one patch, and nothing here
  // undoes a step.
  read.Doc().KeepHistory(false);
  read.Read(file.path);
  return read;
}

// A copy of the session's bytes, not the document's. ApplyPatchSet calls this after patching and
// relies on the session still holding what was read.
std::vector<std::uint8_t> AsRead(const DocumentFile& file) {
  return {file.Session().Bytes().begin(), file.Session().Bytes().end()};
}

// Compares the folders themselves, so two spellings of one path, or a link to it, count as the
// same. An error, such as a folder that does not exist, counts as different.
bool SamePlace(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

// Joins names for a message: a, b and c give "a, b and c", one name stands alone, and no names
// give an empty text.
std::string Listed(const std::vector<std::string>& names, std::string_view last = " and ") {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The first name is tested before the last, so a single name, which is both, gets no
    // separator.
    text += (i == 0 ? "" : i + 1 == names.size() ? std::string(last) : ", ") + names[i];
  }
  return text;
}

// "GAIN_TABLE.BIN and gain_table.bin, one name in two cases", as messages name such a group.
std::string VariantsText(const std::vector<std::string>& names) {
  std::vector<std::string> shown;
  for (const std::string& name : names) shown.push_back(seemio::ShownText(name));
  // Callers pass groups of at least two names. Two is spelled out and larger counts are digits, as
  // in "one name in 3 cases".
  return Listed(shown) + ", one name in " +
         (names.size() == 2 ? std::string("two") : std::to_string(names.size())) + " cases";
}

// A name a set gives, as a message quotes it: a long one is cut, not echoed back whole.
std::string SetName(std::string_view name) {
  constexpr std::size_t kMostShown = 40;
  // The limit counts bytes, not characters: a name of 40 bytes is shown whole, one of 41 goes to
  // QuotedText.
  if (name.size() <= kMostShown) return seemio::ShownText(name);
  return QuotedText(name);
}

std::string Sentence(const std::vector<std::string>& names) { return Listed(names, ", "); }

}  // namespace

// Lists the folder itself, not its subfolders, and opens no file. Throws FileError when the path
// is no folder or cannot be listed.
HandsetFolder ReadHandsetFolder(const fs::path& folder) {
  const std::string shown = seemio::ShownPath(folder);
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    // A path that exists but is something else sets no error code, hence the fallback words.
    throw seemio::FileError(
        CouldNotRead(shown, error ? error.message() : std::string("it is not a folder")));
  }
  HandsetFolder read;
  read.path = folder;
  fs::directory_iterator entries(folder, error);
  if (error) throw seemio::FileError(CouldNotRead(shown, error.message()));
  const auto own_name = [](std::string_view name) { return FormatForFile(name) != nullptr; };
  for (const fs::directory_entry& entry : entries) {
    const std::string name = NameOf(entry.path());
    std::error_code kind_error;
    // Tested before the name, so a subfolder that bears a kind's file name is passed over, as is a
    // link to a folder. An entry whose type cannot be told goes on to the name tests.
    if (entry.is_directory(kind_error)) {
      read.passed_over.push_back({name + "/", entry.path(), true});
    } else if (const Format* kind = FormatForFile(name)) {
      // Whatever stands there: reading it says what is wrong with it.
      read.files.push_back({name, entry.path(), kind});
    } else if (const std::optional<std::string> stands_for = seemio::TemporaryStandsFor(name);
               stands_for && own_name(*stands_for)) {
      // Kept only when the name it stands for belongs to a kind; the temporary of some other file
      // falls through to the entries passed over.
      read.temporaries.push_back(entry.path());
    } else {
      read.passed_over.push_back({name, entry.path(), false});
    }
  }
  // Directory iteration has no set order; sorting keeps listings, messages and comparisons the
  // same from run to run.
  std::sort(read.files.begin(), read.files.end(),
            [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
  std::sort(read.passed_over.begin(), read.passed_over.end(),
            [](const PassedOver& a, const PassedOver& b) { return a.name < b.name; });
  std::sort(read.temporaries.begin(), read.temporaries.end());
  return read;
}

// Gives null when nothing matches, and throws when several names match but none exactly. The
// pointer leads into folder.files, so the folder must outlive it unchanged.
const FolderFile* FileNamed(const HandsetFolder& folder, std::string_view name) {
  std::vector<const FolderFile*> others;
  for (const FolderFile& file : folder.files) {
    // An exact name wins even among variants: with A.BIN and a.bin present, "a.bin" finds its file
    // while "A.bin" is refused as ambiguous.
    if (file.name == name) return &file;
    if (SameFileName(file.name, name)) others.push_back(&file);
  }
  if (others.size() <= 1) return others.empty() ? nullptr : others.front();
  std::vector<std::string> names;
  for (const FolderFile* file : others) names.push_back(file->name);
  // The name matches files of the folder, so it is a file name.
  const fs::path named = folder.path / seemio::PathFromUtf8(name).value_or(fs::path());
  throw seemio::FileError(CouldNotRead(seemio::ShownPath(named),
                                       "the folder holds " + VariantsText(names) +
                                           ", and none of exactly this name; which one is meant "
                                           "is not guessed"));
}

// Groups come out ordered by folded name, and the names within one keep the order of folder.files.
// A name with no variant is in no group.
std::vector<std::vector<std::string>> CaseVariants(const HandsetFolder& folder) {
  std::map<std::string, std::vector<std::string>> by_name;
  for (const FolderFile& file : folder.files)
    by_name[seemio::FoldedFileName(file.name)].push_back(file.name);
  std::vector<std::vector<std::string>> groups;
  for (auto& [lowered, names] : by_name) {
    if (names.size() > 1) groups.push_back(std::move(names));
  }
  return groups;
}

std::vector<FolderFinding> CheckFolder(const HandsetFolder& folder) {
  std::vector<FolderFinding> findings;
  for (const std::vector<std::string>& names : CaseVariants(folder)) {
    // Each variant gets a finding under its own path, so three variants give three findings, each
    // listing the other two.
    for (const std::string& name : names) {
      std::vector<std::string> others;
      for (const std::string& other : names) {
        if (other != name) others.push_back(seemio::ShownText(other));
      }
      const auto file = std::find_if(folder.files.begin(), folder.files.end(),
                                     [&](const FolderFile& each) { return each.name == name; });
      // The search above needs no check for a miss, since the names were taken from folder.files.
      findings.push_back({file->path,
                          {Severity::kError,
                           {},
                           "the folder also holds " + Listed(others) +
                               ", the same name in another case; a handset holds one file of "
                               "a name, so keep one of them"}});
    }
  }
  for (const fs::path& path : folder.temporaries) {
    findings.push_back({path,
                        {Severity::kWarning,
                         {},
                         "the temporary file of a save, left behind if that save was cut short; "
                         "the next save into this folder removes it once its writer is gone"}});
  }
  return findings;
}

FolderDifferences CompareFolders(const HandsetFolder& a, const HandsetFolder& b) {
  // Which file of one folder goes with which of the other would be a guess.
  for (const HandsetFolder* folder : {&a, &b}) {
    // Both folders are checked before any file is read, and the first group found ends the
    // comparison.
    const std::vector<std::vector<std::string>> variants = CaseVariants(*folder);
    if (variants.empty()) continue;
    throw seemio::FileError("Could not compare " + seemio::ShownPath(a.path) + " with " +
                            seemio::ShownPath(b.path) + ": " + seemio::ShownPath(folder->path) +
                            " holds " + VariantsText(variants.front()) +
                            "; a handset holds one file of a name, so keep one of them");
  }
  FolderDifferences differences;
  for (const FolderFile& file : a.files) {
    // With variants refused above, a file pairs with its namesake in b even when the case differs.
    // The results then carry the spelling in a.
    const FolderFile* other = FileNamed(b, file.name);
    if (!other) {
      // Read all the same: a dangling link or a FIFO is an error, not a file of A alone.
      (void)ReadOne(file);
      differences.only_in_a.push_back(file.name);
      continue;
    }
    // Files are compared as read, with the limits of their kind's own command.
    const DocumentFile before = ReadOne(file);
    const DocumentFile after = ReadOne(*other);
    std::vector<seemio::Change> changes =
        file.kind->Differences(before.Session().Bytes(), after.Session().Bytes());
    // Files that do not differ leave no trace in the result.
    if (!changes.empty()) differences.files.push_back({file.name, file.kind, std::move(changes)});
  }
  for (const FolderFile& file : b.files) {
    // Pairs were compared in the first loop, so this one gathers just the files without a partner
    // in a.
    if (FileNamed(a, file.name)) continue;
    (void)ReadOne(file);
    differences.only_in_b.push_back(file.name);
  }
  return differences;
}

// Writes one object: "files", each with its name, kind and changes, then "only_in_a" and
// "only_in_b", which are bare names. ApplyPatchSet acts on the entries of "files" alone.
std::string PatchSetText(const FolderDifferences& differences) {
  JsonWriter json;
  json.BeginObject().Key("files").BeginArray();
  for (const FolderDifferences::File& file : differences.files) {
    json.BeginObject().Field("name", file.name).Field("kind", file.kind->Name()).Key("changes");
    WriteChanges(json, file.changes);
    json.EndObject();
  }
  json.EndArray().Key("only_in_a").BeginArray();
  for (const std::string& name : differences.only_in_a) json.String(name);
  json.EndArray().Key("only_in_b").BeginArray();
  for (const std::string& name : differences.only_in_b) json.String(name);
  return json.EndArray().EndObject().Text();
}

// Refusals come back in the outcome with nothing written. A patch that does not fit its file's
// kind throws MalformedText, and a failed read or save throws FileError.
SetOutcome ApplyPatchSet(const HandsetFolder& folder, const PatchSet& set, const fs::path& out,
                         bool force, const seemio::FileSession::SaveOptions& options) {
  // Every file is read and matched before any is written.
  struct Pending {
    std::string name;
    DocumentFile file;
    // The bytes before the patch: the base for telling whether anything changed and for the
    // differences reported.
    std::vector<std::uint8_t> read;
    fs::path target;
    // What the target held before, to put back should a later save fail; none where no file
    // stood (a dangling link's file is then removed, the link kept).
    std::optional<std::vector<std::uint8_t>> before;
  };
  std::vector<Pending> pending;
  SetOutcome outcome;
  for (std::size_t n = 0; n < set.files.size(); ++n) {
    const PatchSet::File& entry = set.files[n];
    const FolderFile* file = FileNamed(folder, entry.name);
    if (!file) {
      const std::string why = SetName(entry.name) + ": " + seemio::ShownPath(folder.path) +
                              " holds no file of this name";
      // A missing file does not end the loop, so one run reports the refusals of the whole set.
      outcome.refusals.push_back(why);
      outcome.said.push_back(why);
      continue;
    }
    // Counts from zero, as JSON arrays do: the second entry is "files[1]".
    const std::string place = "files[" + std::to_string(n) + "] (" + SetName(entry.name) + "): ";
    const std::string shown = seemio::ShownText(file->name);
    // Kinds are compared by address, which needs one shared Format object per kind, such as the
    // static one GainTable returns.
    if (file->kind != entry.patch.kind) {
      throw MalformedText(place + "a patch of " + std::string(entry.patch.kind->Name()) +
                          " files, and " + shown + " is a " + std::string(file->kind->Name()) +
                          " file");
    }
    DocumentFile read = ReadOne(*file);
    PatchOutcome applied;
    try {
      applied = ApplyPatch(read.Doc(), entry.patch, force);
    } catch (const MalformedText& error) {
      throw MalformedText(place + error.what());
    }
    for (const std::string& refusal : applied.refusals) {
      outcome.refusals.push_back(shown + ": " + refusal);
    }
    for (const std::string& said : applied.said) outcome.said.push_back(shown + ": " + said);
    pending.push_back({file->name, std::move(read), {}, {}, {}});
    // Filled after the move, from the document now in the list, because the local one has been
    // moved from.
    pending.back().read = AsRead(pending.back().file);
  }
  // The gate between patching in memory and touching the disk: one refused entry holds back the
  // whole set.
  if (!outcome.Applied()) return outcome;

  // Where each changed file goes, and what stands there now, before anything is written.
  const bool in_place = SamePlace(folder.path, out);
  std::optional<HandsetFolder> receiving;
  std::vector<Pending*> changed;
  for (Pending& each : pending) {
    const std::span<const std::uint8_t> now = each.file.Doc().Bytes();
    // A patch whose values the file already holds ends here. Such a file is counted but not
    // written, not even into another folder.
    if (std::equal(now.begin(), now.end(), each.read.begin(), each.read.end())) {
      ++outcome.unchanged;
      continue;
    }
    // Pointers into pending stay valid because it no longer grows after the first loop.
    changed.push_back(&each);
    if (in_place) {
      each.target = each.file.Path();
      each.before = each.read;
      continue;
    }
    // A file `out` holds in another case is the one replaced: no second file beside it.
    if (!receiving) receiving = ReadHandsetFolder(out);
    // Throws if the receiving folder holds several variants of the name and none spelled exactly
    // so. The folder is listed once, and only when some file has changed.
    const FolderFile* there = FileNamed(*receiving, each.name);
    each.target = there ? there->path : out / each.file.Path().filename();
    // Moves on only when the target is known to be absent, leaving `before` unset. If its state
    // cannot be told, the read below is tried and reports the trouble.
    if (std::error_code error; !fs::exists(each.target, error) && !error) continue;
    const std::string unsaved =
        "; it is not replaced, since it could not be put back should a later save fail; no file "
        "was written";
    try {
      // Asks for one byte over the limit, so a result of 64 MiB plus one shows the file is too
      // large without reading the rest.
      each.before = seemio::ReadFilePrefix(each.target, kMostPutBack + 1);
    } catch (const seemio::FileError& error) {
      throw seemio::FileError(error.what() + unsaved);
    }
    if (each.before->size() > kMostPutBack) {
      throw seemio::FileError(seemio::ShownPath(each.target) + " is over 64 MiB" + unsaved);
    }
  }

  struct Saved {
    fs::path target;
    seemio::FileSession session;  // the file as this run saved it
    std::optional<std::vector<std::uint8_t>> before;
  };
  std::vector<Saved> saved;
  for (Pending* each : changed) {
    try {
      // A save that returns false kept the old file. It counts as a failure here, so the files
      // already saved go back too.
      if (!each->file.Save(each->target, options)) {
        throw seemio::FileError("Could not save " + seemio::ShownPath(each->target) +
                                ": the file was kept as it is");
      }
    } catch (const seemio::FileError& error) {
      // The files saved before this one go back to what they held, each only while it still
      // holds what this run saved: a change another program made since stays.
      std::vector<std::string> put_back;
      std::vector<std::string> left;
      std::vector<std::string> kept;
      seemio::FileSession::SaveOptions only_own;
      // Answers no to every question without asking the caller's own confirm, so a target changed
      // since this run saved it is left alone.
      only_own.confirm = [](seemio::SaveQuestion) { return false; };
      for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        const std::string shown = seemio::ShownPath(it->target);
        try {
          // An unset `before` means no file stood there, so the new one is removed. A file that
          // was empty has `before` set to zero bytes and is restored as an empty file.
          const bool own = it->before ? it->session.Save(it->target, *it->before, only_own)
                                      : it->session.RemoveOwn(it->target);
          (own ? put_back : left).push_back(shown);
        } catch (const std::exception& failure) {
          // One file that cannot be put back does not stop the others; its reason joins the
          // message.
          kept.push_back(shown + " (" + failure.what() + ")");
        }
      }
      std::string message = error.what();
      if (!put_back.empty()) {
        message += "; the files saved before it were put back as they were: " + Sentence(put_back);
      }
      if (!left.empty()) {
        message +=
            "; these were changed by another program since this run saved them, and were left "
            "as they are: " +
            Sentence(left);
      }
      if (!kept.empty()) message += "; these could not be put back: " + Sentence(kept);
      message += "; nothing else was written";
      throw seemio::FileError(message);
    }
    // Recorded only once the save succeeded, so the rollback does not touch the file whose save
    // failed.
    saved.push_back({each->target, each->file.Session(), std::move(each->before)});
    // The differences run from the source file to its patched form, not from what the target held
    // in another folder.
    outcome.written.push_back(
        {each->name, each->target, &each->file.Kind(),
         each->file.Kind().Differences(each->read, each->file.Doc().Bytes())});
  }
  return outcome;
}

}  // namespace formats
