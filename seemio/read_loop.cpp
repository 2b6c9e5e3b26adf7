#include "seemio/read_loop.h"

#include <algorithm>
#include <cerrno>

namespace seemio {
namespace {

// The room a read starts with; it doubles up to the limit as the file turns out larger, so
// that a small file under a large limit costs what it holds.
constexpr std::size_t kFirstRoom = 64 * 1024;

// Reads into `bytes` until the end of the file or until `limit` bytes arrived; `got` is how
// many. Returns the system's error number of a failed read, or 0.
int Fill(const ReadChunk& read, std::vector<std::uint8_t>& bytes, std::size_t limit,
         std::size_t& got) {
  got = 0;
  bytes.resize(std::min(limit, kFirstRoom));
  while (got < limit) {
    if (got == bytes.size()) bytes.resize(std::min(limit, 2 * bytes.size()));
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
  std::vector<std::uint8_t> bytes;
  std::size_t got = 0;
  result.error = Fill(read, bytes, capacity + 1, got);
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
  std::vector<std::uint8_t> bytes;
  std::size_t got = 0;
  result.error = Fill(read, bytes, count, got);
  if (result.error != 0) return result;
  bytes.resize(got);
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace seemio
