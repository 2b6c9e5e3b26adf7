/*
 * Reads and writes single bits of the feature buffer, checking offset and bit number before a byte
 * is touched.
 */
#include "features/feature_buffer.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace features {
namespace {

// The bit is checked here too, so BitMask only ever shifts by 0 to 7.
std::size_t CheckedIndex(std::int32_t offset, int bit) {
  if (offset < 0 || offset >= FeatureBuffer::kCapacity) {
    throw std::out_of_range("Offset " + std::to_string(offset) +
                            " lies outside the 1024-byte feature buffer");
  }
  if (bit < 0 || bit > 7) throw std::out_of_range("Bit " + std::to_string(bit) + " is not 0 to 7");
  return static_cast<std::size_t>(offset);
}

}  // namespace

bool FeatureBuffer::GetBit(std::int32_t offset, int bit) const {
  return (At(CheckedIndex(offset, bit)) & BitMask(bit)) != 0;
}

void FeatureBuffer::PutBit(std::int32_t offset, int bit, bool on) {
  const std::size_t index = CheckedIndex(offset, bit);
  const std::uint8_t byte = At(index);
  // Bit 3 has mask 0x08: switching it on turns 0x41 into 0x49, switching it off turns 0x49 back
  // into 0x41.
  Put(index, on ? static_cast<std::uint8_t>(byte | BitMask(bit))
                : static_cast<std::uint8_t>(byte & ~BitMask(bit)));
}

}  // namespace features
