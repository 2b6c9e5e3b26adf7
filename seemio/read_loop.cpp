#include "seemio/read_loop.h"

#include <cerrno>

namespace seemio {
namespace {

// Reads into `bytes` until the end of the file or until the vector is full; `got` is how
// many arrived. Returns the system's error number of a failed read, or 0.
int Fill(const ReadChunk& read, std::vector<std::uint8_t>& bytes, std::size_t& got) {
  got = 0;
  while (got < bytes.size()) {
    const std::ptrdiff_t n = read(bytes.data() + got, bytes.size() - got);
    if (n == -EINTR) continue;
    if (n < 0) return static_cast<int>(-n);
    if (n == 0) break;
    // A reader that claims more than it was offered is a fault of the reader, not a file
    // larger than asked: treat it as a failed read rather than run past the vector.
    if (static_cast<std::size_t>(n) > bytes.size() - got) return EIO;
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

ReadToEndResult ReadToEnd(const ReadChunk& read, std::size_t capacity) {
  ReadToEndResult result;
  // One byte beyond the capacity tells a file that fits exactly from a larger one.
  std::vector<std::uint8_t> bytes(capacity + 1);
  std::size_t got = 0;
  result.error = Fill(read, bytes, got);
  if (result.error != 0) return result;
  if (got > capacity) {
    result.oversize = true;
    return result;
  }
  bytes.resize(got);
  result.bytes = std::move(bytes);
  return result;
}

ReadToEndResult ReadAtMost(const ReadChunk& read, std::size_t count) {
  ReadToEndResult result;
  std::vector<std::uint8_t> bytes(count);
  std::size_t got = 0;
  result.error = Fill(read, bytes, got);
  if (result.error != 0) return result;
  bytes.resize(got);
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace seemio
