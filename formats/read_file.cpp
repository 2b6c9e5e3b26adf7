/*
 * Loads whole files into memory under a size limit and reports trouble as seemio::FileError.
 * Binary files are bounded by their format's capacity, then put to its refusal check. Texts take
 * one bounded read, or a chunked loop for pipes and devices, whose length is not known beforehand.
 */
#include "formats/read_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include "formats/text_form.h"

namespace formats {

std::vector<std::uint8_t> ReadFile(const Format& format, seemio::FileSession& session,
                                   const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes = ReadFile(format, path);
  // Comes last because a failed read or a refusal throws above, leaving the session untouched.
  session.Settle(path, bytes);
  return bytes;
}

std::vector<std::uint8_t> ReadFile(const Format& format, const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes =
      seemio::ReadWholeFile(path, format.Capacity(), format.LimitText());
  if (const std::string refusal = format.Refusal(bytes); !refusal.empty()) {
    throw seemio::FileError(CouldNotRead(seemio::ShownPath(path), refusal));
  }
  return bytes;
}

std::string ReadTextStream(const std::string& what, const std::string& failure,
                           const StreamRead& read) {
  std::string text;
  char chunk[65536];
  for (;;) {
    // Cleared before each read, so a failure that sets no errno doesn't report a stale reason.
    errno = 0;
    const std::ptrdiff_t n = read(chunk, sizeof chunk);
    if (n < 0) {
      const int error = errno;
      throw seemio::FileError(failure +
                              (error != 0 ? std::string(": ") + std::strerror(error) : ""));
    }
    if (n == 0) return text;
    text.append(chunk, static_cast<std::size_t>(n));
    // Checked after appending, so the text overshoots by at most one 65536-byte chunk before an
    // endless stream is stopped; exactly kMostTextBytes still passes.
    if (text.size() > kMostTextBytes) throw seemio::FileError(what + " holds more than 64 MiB");
  }
}

std::string ReadTextFile(const std::filesystem::path& path) {
  // A pipe, a FIFO or a device is read to its end, as standard input is.
  std::error_code ignored;
  // On an error the status matches none of the types below, so a missing path falls through to
  // ReadWholeFile.
  const std::filesystem::file_status status = std::filesystem::status(path, ignored);
  if (std::filesystem::is_fifo(status) || std::filesystem::is_character_file(status) ||
      std::filesystem::is_socket(status)) {
    const std::string shown = seemio::ShownPath(path);
    errno = 0;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
      const int error = errno;
      throw seemio::FileError(
          CouldNotRead(shown, error != 0 ? std::strerror(error) : "it cannot be opened"));
    }
    return ReadTextStream(
        shown, "Could not read " + shown, [&](char* into, std::size_t most) -> std::ptrdiff_t {
          const std::streamsize n = stream.rdbuf()->sgetn(into, static_cast<std::streamsize>(most));
          return n < 0 ? -1 : static_cast<std::ptrdiff_t>(n);
        });
  }
  const std::vector<std::uint8_t> bytes =
      seemio::ReadWholeFile(path, kMostTextBytes, "a text form or patch is at most 64 MiB");
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace formats
