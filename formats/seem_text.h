#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace display {

// A short text in a seem record of fixed length: each character as a 16-bit big-endian unit
// (high byte 0, low byte its 8-bit code), the terminator 00 00, then the fill byte up to the
// record's length.
struct SeemTextRecord {
  std::size_t length;
  std::uint8_t fill;

  std::size_t MaxCharacters() const { return (length - 2) / 2; }
};

inline constexpr SeemTextRecord kLcdTextRecord{34, 0xFF};   // 0061_0001.seem, 0062_0001.seem
inline constexpr SeemTextRecord kCategoryRecord{30, 0x00};  // 0259_0005.seem
inline constexpr SeemTextRecord kGprsRecord{26, 0xFF};      // 01a8_0001.seem, always empty

// The largest text file read, as for the other seem files: a record is a few dozen bytes, and
// a large file chosen by mistake is refused rather than read whole.
inline constexpr std::size_t kTextFileCapacity = 1024;

// `text` holds 8-bit codes. Throws std::invalid_argument when it has more characters than
// the record holds.
std::vector<std::uint8_t> EncodeSeemText(std::string_view text, std::size_t record_length,
                                         std::uint8_t fill);
std::vector<std::uint8_t> EncodeSeemText(std::string_view text, SeemTextRecord record);

// The text held by the first `count` bytes (at most bytes.size()): every non-zero byte from
// offset 1 up to the first pair of zero bytes, or up to the end of the data.
std::string DecodeSeemText(std::span<const std::uint8_t> bytes, std::size_t count);

// The record that empties the handset's GPRS text.
std::vector<std::uint8_t> GprsTextRecord();

}  // namespace display
