#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "formats/format.h"
#include "seemio/file_session.h"

namespace formats {

// Reads `path` as a file of `format`: no more than its capacity ("PATH is N bytes; " and its
// limit text), and nothing it refuses ("Could not read PATH: it is 4 bytes, too short to hold
// the 10-byte header"). Only a file the kind takes becomes the session's.
std::vector<std::uint8_t> ReadFile(const Format& format, seemio::FileSession& session,
                                   const std::filesystem::path& path);
// The same for a file read once and never saved (check): no session keeps a copy of it.
std::vector<std::uint8_t> ReadFile(const Format& format, const std::filesystem::path& path);

// The whole of a text a command or window takes (a patch, a text form), of at most
// kMostTextBytes: a regular file, or a pipe, a named pipe or a device (`<(...)`) read to its end
// as standard input is. Throws seemio::FileError naming the file, or a larger text.
std::string ReadTextFile(const std::filesystem::path& path);
// Reads a stream to its end as ReadTextFile does: `read` fills at most `most` bytes and gives
// how many, 0 at the end, or -1 with errno set, when `failure` leads the message; `what` names
// a text that is too large.
using StreamRead = std::function<std::ptrdiff_t(char* into, std::size_t most)>;
std::string ReadTextStream(const std::string& what, const std::string& failure,
                           const StreamRead& read);

}  // namespace formats
