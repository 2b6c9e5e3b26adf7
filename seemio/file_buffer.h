#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace seemio {

// An editor's in-memory copy of one whole file. The capacity is fixed per editor; a read
// replaces bytes 0 to Length-1 only, so bytes beyond keep what an earlier, longer file or an
// earlier change left there.
class TFileBuffer {
 public:
  explicit TFileBuffer(std::size_t capacity);

  std::size_t Capacity() const { return Data.size(); }
  std::uint32_t Length() const { return length_; }

  // The bytes of the last file read, the first Length() of Data.
  std::span<const std::uint8_t> Contents() const;

  // Takes the bytes of a whole file. Refuses (returns false, changes nothing) a file that
  // does not fit the capacity; it is never cut.
  bool Assign(std::span<const std::uint8_t> file);

  std::vector<std::uint8_t> Data;

 private:
  std::uint32_t length_ = 0;
};

}  // namespace seemio
