#include "formats/document_file.h"

#include <utility>

#include "formats/kinds.h"
#include "formats/read_file.h"

namespace formats {

seemio::FileSession::SaveOptions WithLeftTemporariesRemoved(
    seemio::FileSession::SaveOptions options) {
  if (!options.left_temporaries_of) {
    options.left_temporaries_of = [](std::string_view name) {
      return FormatForFile(name) != nullptr;
    };
  }
  return options;
}

void DocumentFile::Read(const std::filesystem::path& path) {
  seemio::FileSession session;
  const std::vector<std::uint8_t> bytes = ReadFile(Kind(), session, path);
  // The file is the session's before the document tells its views, which show its name.
  std::swap(session_, session);
  try {
    document_.Load(bytes);
  } catch (...) {
    std::swap(session_, session);
    throw;
  }
}

bool DocumentFile::Save(const std::filesystem::path& path,
                        const seemio::FileSession::SaveOptions& options) {
  if (!session_.Save(path, document_.Bytes(), WithLeftTemporariesRemoved(options))) return false;
  // Written to a stream (standard output), the file held is still the one read.
  if (session_.HasFile() && session_.Path() == path) document_.Saved();
  return true;
}

bool DocumentFile::SaveBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                             const seemio::FileSession::SaveOptions& options) {
  return session_.Save(path, bytes, WithLeftTemporariesRemoved(options));
}

void DocumentFile::StartNew() {
  // No file is the document's before it tells its views.
  session_.Forget();
  document_.StartNew();
}

}  // namespace formats
