#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "formats/document.h"
#include "formats/format.h"
#include "seemio/file_session.h"

namespace formats {

// `options`, and a save with them also removes from the folder it saves into the temporary
// files that saves cut short left there for names of a kind (".gain_table.bin.XXXX.tmp"), once
// their writers are gone.
seemio::FileSession::SaveOptions WithLeftTemporariesRemoved(
    seemio::FileSession::SaveOptions options);

// A document and the file it was read from or saved to: what both fronts hold to read a file
// of a kind, save it and tell whether another program changed it since. The file's side
// (path, bytes as read, the save lock, the changed-on-disk check) is the file session's; the
// bytes being edited and their history are the document's. Views listen to the document.
class DocumentFile {
 public:
  explicit DocumentFile(const Format& kind) : document_(kind) {}

  const Format& Kind() const { return document_.Kind(); }
  Document& Doc() { return document_; }
  const Document& Doc() const { return document_; }
  const seemio::FileSession& Session() const { return session_; }

  // True once a file was read or saved: what the document holds came from a file.
  bool HasFile() const { return session_.HasFile(); }
  // The file last read or saved; empty before either, and again for a new file.
  const std::filesystem::path& Path() const { return session_.Path(); }

  // Reads `path` as a file of the kind (its capacity, its refusals); the document then holds
  // it. Throws seemio::FileError, changing nothing, for a file that cannot be read or taken.
  void Read(const std::filesystem::path& path);
  // Saves what the document holds to `path` through the file session (atomic, locked,
  // checked against another program's change, with WithLeftTemporariesRemoved); the bytes
  // saved are the new baseline. False, writing nothing, when `options.confirm` answered no.
  bool Save(const std::filesystem::path& path, const seemio::FileSession::SaveOptions& options);
  // Saves `bytes` through the file's session, as Save does (the outer display text writes a
  // new record where it read the one it shows); the document keeps what it holds.
  bool SaveBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 const seemio::FileSession::SaveOptions& options);
  // A new file of the kind, no file its own.
  void StartNew();
  // Whether a save to `path` would replace the file read or saved, which another program has
  // changed since.
  bool ChangedOnDisk(const std::filesystem::path& path) const {
    return session_.ChangedOnDisk(path);
  }

 private:
  Document document_;
  seemio::FileSession session_;
};

}  // namespace formats
