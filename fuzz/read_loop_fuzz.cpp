// The read-until-end loop against a file delivered in arbitrary chunks, with interrupted
// calls, a failing call and a reader that claims too much: a file that fits comes back
// whole, a larger one is refused, a failure gives no bytes, and nothing is asked of the file
// after its end.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "seemio/read_loop.h"

namespace {

// A file read in the chunk sizes of `script`, cycled: 0 interrupts the call (a second 0 in a
// row reads one byte), 255 claims one byte more than was offered. Call number `fail_at`
// (from 1; 0 for none) fails with EIO.
struct ScriptedFile {
  std::vector<std::uint8_t> content;
  std::vector<std::uint8_t> script;
  std::size_t fail_at = 0;

  std::size_t position = 0;
  std::size_t calls = 0;
  bool interrupted = false;
  bool failed = false;
  bool claimed_too_much = false;
  bool ended = false;
  bool read_after_end = false;

  std::ptrdiff_t Read(std::uint8_t* into, std::size_t most) {
    ++calls;
    if (ended) read_after_end = true;
    if (calls == fail_at) {
      failed = true;
      return -EIO;
    }
    std::uint8_t step = script.empty() ? 1 : script[(calls - 1) % script.size()];
    // Never two interruptions in a row, so that a script of zeros still reaches the end.
    if (step == 0 && !interrupted) {
      interrupted = true;
      return -EINTR;
    }
    interrupted = false;
    step = std::max<std::uint8_t>(step, 1);
    if (step == 255 && position < content.size()) {
      claimed_too_much = true;
      return static_cast<std::ptrdiff_t>(most) + 1;
    }
    const std::size_t n =
        std::min({static_cast<std::size_t>(step), most, content.size() - position});
    std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(position), n, into);
    position += n;
    if (n == 0) ended = true;
    return static_cast<std::ptrdiff_t>(n);
  }
};

void Check(const std::vector<std::uint8_t>& content, const std::vector<std::uint8_t>& script,
           std::size_t fail_at, std::size_t capacity, bool whole) {
  ScriptedFile file{content, script, fail_at};
  const seemio::ReadChunk read = [&](std::uint8_t* into, std::size_t most) {
    return file.Read(into, most);
  };
  const seemio::ReadToEndResult result =
      whole ? seemio::ReadToEnd(read, capacity) : seemio::ReadAtMost(read, capacity);
  FUZZ_CHECK(!file.read_after_end);
  // Never more asked of the file than one byte beyond the capacity.
  FUZZ_CHECK(file.position <= capacity + 1);
  if (file.failed || file.claimed_too_much) {
    FUZZ_CHECK(result.error == EIO);
    FUZZ_CHECK(!result.oversize);
    FUZZ_CHECK(result.bytes.empty());
    return;
  }
  FUZZ_CHECK(result.error == 0);
  if (whole && content.size() > capacity) {
    FUZZ_CHECK(result.oversize);
    FUZZ_CHECK(result.bytes.empty());
    return;
  }
  FUZZ_CHECK(!result.oversize);
  const std::size_t expected = whole ? content.size() : std::min(content.size(), capacity);
  FUZZ_CHECK(result.bytes.size() == expected);
  FUZZ_CHECK(std::equal(result.bytes.begin(), result.bytes.end(), content.begin()));
}

}  // namespace

// Input: capacity (2 bytes), failing call, script length, the script, then the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::size_t capacity = (data[0] | (data[1] << 8)) % 2048;
  const std::size_t fail_at = data[2] % 32;
  const std::size_t script_length = std::min<std::size_t>(data[3] % 16, size - 4);
  const std::vector<std::uint8_t> script(data + 4, data + 4 + script_length);
  const std::vector<std::uint8_t> content(data + 4 + script_length, data + size);
  Check(content, script, fail_at, capacity, true);
  Check(content, script, fail_at, capacity, false);
  return 0;
}
