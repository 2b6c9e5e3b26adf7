/*
 * Keeps a file's bytes in storage sized once at construction, beside a count of how many the last
 * accepted file filled. Byte, bit and block access is checked against the capacity, not that
 * count. Only Assign moves the count, so a Put or Write beyond it changes the storage but not what
 * Contents gives.
 */
#include "seemio/file_buffer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace seemio {
namespace {

void CheckRange(std::size_t offset, std::size_t count, std::size_t capacity) {
  // Subtracting after the first test cannot wrap, as offset + count could. With capacity 16,
  // offset 10 and count 7 throw, since 7 > 6; offset 16 with count 0 passes.
  if (offset > capacity || count > capacity - offset) {
    throw std::out_of_range("Offset " + std::to_string(offset) + " lies outside the " +
                            std::to_string(capacity) + "-byte buffer");
  }
}

}  // namespace

TFileBuffer::TFileBuffer(std::size_t capacity) : data_(capacity, 0) {}

std::span<const std::uint8_t> TFileBuffer::Contents() const {
  return std::span<const std::uint8_t>(data_.data(), length_);
}

std::uint8_t TFileBuffer::At(std::size_t offset) const {
  CheckRange(offset, 1, data_.size());
  return data_[offset];
}

void TFileBuffer::Put(std::size_t offset, std::uint8_t value) {
  CheckRange(offset, 1, data_.size());
  data_[offset] = value;
}

void TFileBuffer::Write(std::size_t offset, std::span<const std::uint8_t> bytes) {
  CheckRange(offset, bytes.size(), data_.size());
  std::copy(bytes.begin(), bytes.end(), data_.begin() + static_cast<std::ptrdiff_t>(offset));
}

namespace {

std::uint8_t Mask(int bit) {
  if (bit < 0 || bit > 7) throw std::out_of_range("a bit is numbered 0 to 7");
  return static_cast<std::uint8_t>(1u << bit);
}

}  // namespace

bool TFileBuffer::Bit(std::size_t offset, int bit) const { return (At(offset) & Mask(bit)) != 0; }

void TFileBuffer::PutBit(std::size_t offset, int bit, bool on) {
  // Mask and At throw before Put runs, so a bad bit or offset changes nothing. Clearing bit 3 of
  // 0xFF uses mask 0x08 and stores 0xF7.
  const std::uint8_t mask = Mask(bit);
  const std::uint8_t byte = At(offset);
  Put(offset, static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask));
}

bool TFileBuffer::Assign(std::span<const std::uint8_t> file) {
  // Tested before the copy, so a refusal leaves bytes and length alone; an empty file passes and
  // sets the length to 0.
  if (file.size() > data_.size()) return false;
  std::copy(file.begin(), file.end(), data_.begin());
  length_ = static_cast<std::uint32_t>(file.size());
  return true;
}

}  // namespace seemio
