#include "formats/read_file.h"

#include <utility>

namespace formats {

std::vector<std::uint8_t> ReadFile(const Format& format, seemio::FileSession& session,
                                   const std::filesystem::path& path) {
  seemio::FileSession trial;
  std::vector<std::uint8_t> bytes = trial.Read(path, format.Capacity(), format.LimitText());
  if (const std::string refusal = format.Refusal(bytes); !refusal.empty()) {
    throw seemio::FileError(CouldNotRead(seemio::ShownPath(path), refusal));
  }
  session = std::move(trial);
  return bytes;
}

}  // namespace formats
