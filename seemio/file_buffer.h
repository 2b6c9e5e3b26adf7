#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace seemio {

// An editor's in-memory copy of one whole file. The capacity is fixed per editor; a read
// replaces bytes 0 to Length-1 only, so bytes beyond keep what an earlier, longer file or an
// earlier change left there. The storage never grows or shrinks, and every access is checked
// against the capacity.
class TFileBuffer {
 public:
  explicit TFileBuffer(std::size_t capacity);

  std::size_t Capacity() const { return data_.size(); }
  std::uint32_t Length() const { return length_; }

  // The bytes of the last file read, the first Length() of the buffer.
  std::span<const std::uint8_t> Contents() const;
  // Every byte of the buffer, to its capacity.
  std::span<const std::uint8_t> Bytes() const { return data_; }
  // A copy of every byte, to compare before and after a change.
  std::vector<std::uint8_t> Snapshot() const { return data_; }

  // One byte; std::out_of_range at or beyond the capacity.
  std::uint8_t At(std::size_t offset) const;
  void Put(std::size_t offset, std::uint8_t value);
  // One bit (0 the lowest) of a byte, and setting it alone; std::out_of_range for a byte at
  // or beyond the capacity or a bit outside 0 to 7.
  bool Bit(std::size_t offset, int bit) const;
  void PutBit(std::size_t offset, int bit, bool on);
  // Copies `bytes` to `offset`; std::out_of_range when they would run past the capacity.
  void Write(std::size_t offset, std::span<const std::uint8_t> bytes);

  // Takes the bytes of a whole file. Refuses (returns false, changes nothing) a file that
  // does not fit the capacity; it is never cut.
  bool Assign(std::span<const std::uint8_t> file);

 private:
  std::vector<std::uint8_t> data_;
  std::uint32_t length_ = 0;
};

}  // namespace seemio
