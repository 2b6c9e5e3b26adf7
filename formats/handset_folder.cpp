#include "formats/handset_folder.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "formats/document_file.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "formats/text_form.h"

namespace formats {
namespace {

namespace fs = std::filesystem;

std::string NameOf(const fs::path& path) { return seemio::PathToUtf8(path.filename()); }

DocumentFile ReadOne(const FolderFile& file) {
  DocumentFile read(*file.kind);
  read.Doc().KeepHistory(false);
  read.Read(file.path);
  return read;
}

std::vector<std::uint8_t> AsRead(const DocumentFile& file) {
  return {file.Session().Bytes().begin(), file.Session().Bytes().end()};
}

bool SamePlace(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

}  // namespace

HandsetFolder ReadHandsetFolder(const fs::path& folder) {
  const std::string shown = seemio::ShownPath(folder);
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    throw seemio::FileError(
        CouldNotRead(shown, error ? error.message() : std::string("it is not a folder")));
  }
  HandsetFolder read;
  read.path = folder;
  fs::directory_iterator entries(folder, error);
  if (error) throw seemio::FileError(CouldNotRead(shown, error.message()));
  for (const fs::directory_entry& entry : entries) {
    const std::string name = NameOf(entry.path());
    std::error_code kind_error;
    if (entry.is_directory(kind_error)) {
      read.passed_over.push_back(name + "/");
    } else if (const Format* kind = FormatForFile(name);
               kind && entry.is_regular_file(kind_error)) {
      read.files.push_back({name, entry.path(), kind});
    } else {
      read.passed_over.push_back(name);
    }
  }
  std::sort(read.files.begin(), read.files.end(),
            [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
  std::sort(read.passed_over.begin(), read.passed_over.end());
  return read;
}

const FolderFile* FileNamed(const HandsetFolder& folder, std::string_view name) {
  for (const FolderFile& file : folder.files) {
    if (SameFileName(file.name, name)) return &file;
  }
  return nullptr;
}

FolderDifferences CompareFolders(const HandsetFolder& a, const HandsetFolder& b) {
  FolderDifferences differences;
  for (const FolderFile& file : a.files) {
    const FolderFile* other = FileNamed(b, file.name);
    if (!other) {
      differences.only_in_a.push_back(file.name);
      continue;
    }
    // Files are compared as read, with the limits of their kind's own command.
    const DocumentFile before = ReadOne(file);
    const DocumentFile after = ReadOne(*other);
    std::vector<seemio::Change> changes =
        file.kind->Differences(before.Session().Bytes(), after.Session().Bytes());
    if (!changes.empty()) differences.files.push_back({file.name, file.kind, std::move(changes)});
  }
  for (const FolderFile& file : b.files) {
    if (!FileNamed(a, file.name)) differences.only_in_b.push_back(file.name);
  }
  return differences;
}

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

SetOutcome ApplyPatchSet(const HandsetFolder& folder, const PatchSet& set, const fs::path& out,
                         bool force, const seemio::FileSession::SaveOptions& options) {
  // Every file is read and matched before any is written.
  struct Pending {
    std::string name;
    DocumentFile file;
    std::vector<std::uint8_t> read;
  };
  std::vector<Pending> pending;
  SetOutcome outcome;
  for (std::size_t n = 0; n < set.files.size(); ++n) {
    const PatchSet::File& entry = set.files[n];
    const FolderFile* file = FileNamed(folder, entry.name);
    if (!file) {
      const std::string why =
          entry.name + ": " + seemio::ShownPath(folder.path) + " holds no file of this name";
      outcome.refusals.push_back(why);
      outcome.said.push_back(why);
      continue;
    }
    if (file->kind != entry.patch.kind) {
      throw MalformedText("files[" + std::to_string(n) + "] (" + entry.name + "): a patch of " +
                          std::string(entry.patch.kind->Name()) + " files, and " + file->name +
                          " is a " + std::string(file->kind->Name()) + " file");
    }
    DocumentFile read = ReadOne(*file);
    PatchOutcome applied;
    try {
      applied = ApplyPatch(read.Doc(), entry.patch, force);
    } catch (const MalformedText& error) {
      throw MalformedText("files[" + std::to_string(n) + "] (" + entry.name + "): " + error.what());
    }
    for (const std::string& refusal : applied.refusals) {
      outcome.refusals.push_back(file->name + ": " + refusal);
    }
    for (const std::string& said : applied.said) outcome.said.push_back(file->name + ": " + said);
    pending.push_back({file->name, std::move(read), {}});
    pending.back().read = AsRead(pending.back().file);
  }
  if (!outcome.Applied()) return outcome;

  const bool in_place = SamePlace(folder.path, out);
  // What each file written held before, to put back should a later save fail: none for a
  // file the other folder did not hold.
  std::vector<std::pair<fs::path, std::optional<std::vector<std::uint8_t>>>> written;
  for (Pending& each : pending) {
    const std::span<const std::uint8_t> now = each.file.Doc().Bytes();
    if (std::equal(now.begin(), now.end(), each.read.begin(), each.read.end())) {
      ++outcome.unchanged;
      continue;
    }
    const fs::path target = in_place ? each.file.Path() : out / each.file.Path().filename();
    std::optional<std::vector<std::uint8_t>> before;
    if (in_place) {
      before = each.read;
    } else if (std::error_code error; fs::exists(target, error)) {
      try {
        before = seemio::ReadWholeFile(target, each.file.Kind().Capacity());
      } catch (const seemio::FileError&) {
        before.reset();  // unreadable: it is replaced, and cannot be put back
      }
    }
    try {
      if (!each.file.Save(target, options)) {
        throw seemio::FileError("Could not save " + seemio::ShownPath(target) +
                                ": the file was kept as it is");
      }
    } catch (const seemio::FileError& error) {
      // The files saved before this one go back to what they held.
      std::vector<std::string> put_back;
      std::vector<std::string> kept;
      for (auto it = written.rbegin(); it != written.rend(); ++it) {
        const std::string shown = seemio::ShownPath(it->first);
        try {
          if (it->second) {
            seemio::FileSession session;
            session.Save(it->first, *it->second);
          } else {
            fs::remove(it->first);
          }
          put_back.push_back(shown);
        } catch (const std::exception& failure) {
          kept.push_back(shown + " (" + failure.what() + ")");
        }
      }
      std::string message = error.what();
      const auto list = [](const std::vector<std::string>& names) {
        std::string text;
        for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
        return text;
      };
      if (!put_back.empty()) {
        message += "; the files saved before it were put back as they were: " + list(put_back);
      }
      if (!kept.empty()) message += "; these could not be put back: " + list(kept);
      message += "; nothing else was written";
      throw seemio::FileError(message);
    }
    written.emplace_back(target, std::move(before));
    outcome.written.push_back(
        {each.name, &each.file.Kind(), each.file.Kind().Differences(each.read, now)});
  }
  return outcome;
}

}  // namespace formats
