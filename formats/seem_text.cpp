/*
 * Turns short 8-bit texts into fixed-length records of two-byte units and back; the encoder throws
 * on a text that does not fit, while the decoder takes whatever bytes it is given.
 */
#include "formats/seem_text.h"

#include "formats/format.h"

#include <algorithm>
#include <stdexcept>

namespace display {

std::vector<std::uint8_t> EncodeSeemText(std::string_view text, std::size_t record_length,
                                         std::uint8_t fill) {
  // The length is tested first because record_length - 2 would wrap around below 2. A 34-byte
  // record takes (34 - 2) / 2 = 16 characters.
  if (record_length < 2 || text.size() > (record_length - 2) / 2) {
    throw std::invalid_argument(
        "The text " +
        formats::HoldsAtMost(text.size(), record_length < 2 ? 0 : (record_length - 2) / 2));
  }
  std::vector<std::uint8_t> record(record_length, fill);
  std::size_t at = 0;
  for (const char c : text) {
    record[at++] = 0x00;
    record[at++] = static_cast<std::uint8_t>(c);
  }
  record[at++] = 0x00;
  record[at] = 0x00;
  return record;
}

std::vector<std::uint8_t> EncodeSeemText(std::string_view text, SeemTextRecord record) {
  return EncodeSeemText(text, record.length, record.fill);
}

std::string DecodeSeemText(std::span<const std::uint8_t> bytes, std::size_t count) {
  const std::size_t n = std::min(count, bytes.size());
  std::string text;
  // The walk below starts at offset 1, so without this test an empty record 00 00 FF FF would give
  // its fill bytes as text.
  if (n >= 2 && bytes[0] == 0 && bytes[1] == 0) return text;
  // Offset 0 is never looked at; the walk goes one byte at a time, not one unit.
  for (std::size_t i = 1; i < n; ++i) {
    if (bytes[i] != 0) {
      text.push_back(static_cast<char>(bytes[i]));
    } else if (i + 1 < n && bytes[i + 1] == 0) {
      break;
    }
  }
  return text;
}

std::vector<std::uint8_t> GprsTextRecord() { return EncodeSeemText({}, kGprsRecord); }

}  // namespace display
