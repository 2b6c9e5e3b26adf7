#pragma once

#include <cstdint>

#include "seemio/file_buffer.h"

namespace features {

// The in-memory copy of one 0032_0001.seem file, shared by the feature editor and the bit
// setting dialog. Bits are numbered from 0, the least significant, to 7.
class FeatureBuffer : public seemio::TFileBuffer {
 public:
  static constexpr std::int32_t kCapacity = 1024;

  FeatureBuffer() : TFileBuffer(kCapacity) {}

  static constexpr std::uint8_t BitMask(int bit) { return static_cast<std::uint8_t>(1u << bit); }

  // Both refuse (std::out_of_range) an offset outside 0 to 1023 or a bit outside 0 to 7, so
  // nothing beyond the buffer is ever read or written.
  bool GetBit(std::int32_t offset, int bit) const;
  // Sets or clears one bit; the other bits and the length stay as they were.
  void PutBit(std::int32_t offset, int bit, bool on);
};

}  // namespace features
