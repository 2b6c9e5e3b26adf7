#include "formats/document_file.h"

#include <utility>

#include "formats/read_file.h"

namespace formats {

void DocumentFile::Read(const std::filesystem::path& path) {
  seemio::FileSession session;
  const std::vector<std::uint8_t> bytes = ReadFile(Kind(), session, path);
  document_.Load(bytes);
  session_ = std::move(session);
}

bool DocumentFile::Save(const std::filesystem::path& path,
                        const seemio::FileSession::SaveOptions& options) {
  if (!session_.Save(path, document_.Bytes(), options)) return false;
  // Written to a stream (standard output), the file held is still the one read.
  if (session_.HasFile() && session_.Path() == path) document_.Saved();
  return true;
}

void DocumentFile::StartNew() {
  document_.StartNew();
  session_.Forget();
}

}  // namespace formats
