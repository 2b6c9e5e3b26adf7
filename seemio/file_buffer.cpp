#include "seemio/file_buffer.h"

#include <algorithm>

namespace seemio {

TFileBuffer::TFileBuffer(std::size_t capacity) : Data(capacity, 0) {}

std::span<const std::uint8_t> TFileBuffer::Contents() const {
  return std::span<const std::uint8_t>(Data.data(), length_);
}

bool TFileBuffer::Assign(std::span<const std::uint8_t> file) {
  if (file.size() > Data.size()) return false;
  std::copy(file.begin(), file.end(), Data.begin());
  length_ = static_cast<std::uint32_t>(file.size());
  return true;
}

}  // namespace seemio
