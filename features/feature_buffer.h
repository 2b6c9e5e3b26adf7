#pragma once

#include <cstdint>

namespace features {

// The limits of a 0032_0001.seem file as the feature editor, its format and the bit setting
// dialog hold it: a formats::Document of formats::FeatureBits() keeps the bytes. Bits are
// numbered from 0, the least significant, to 7.
struct FeatureBuffer {
  static constexpr std::int32_t kCapacity = 1024;

  static constexpr std::uint8_t BitMask(int bit) { return static_cast<std::uint8_t>(1u << bit); }
};

}  // namespace features
