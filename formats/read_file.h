#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "formats/format.h"
#include "seemio/file_session.h"

namespace formats {

// Reads `path` as a file of `format`: no more than its capacity ("PATH is N bytes; " and its
// limit text), and nothing it refuses ("Could not read PATH: it is 4 bytes, too short to hold
// the 10-byte header"). Only a file the kind takes becomes the session's.
std::vector<std::uint8_t> ReadFile(const Format& format, seemio::FileSession& session,
                                   const std::filesystem::path& path);

}  // namespace formats
