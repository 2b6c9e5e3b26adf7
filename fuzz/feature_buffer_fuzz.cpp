// Any offset and bit on the feature buffer: inside the 1024 bytes exactly one bit changes,
// outside nothing is read or written and the call is refused. Every control of the table
// shows the state it was just given.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "features/feature_buffer.h"
#include "features/feature_table.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  features::FeatureBuffer buffer;
  // The first 122 bytes (or fewer) are the file, the rest a list of operations.
  const std::size_t file_size = std::min<std::size_t>(size, 122);
  buffer.Assign(std::span(data, file_size));
  const std::size_t length = buffer.Length();
  for (std::size_t at = file_size; at + 6 <= size; at += 6) {
    std::int32_t offset;
    std::memcpy(&offset, data + at, sizeof offset);
    if (data[at + 5] & 1) offset %= 2048;  // bring half of the offsets near the buffer
    const int bit = static_cast<std::int8_t>(data[at + 4]) % 10;
    const bool on = data[at + 5] & 2;
    const std::vector<std::uint8_t> before = buffer.Snapshot();
    const bool inside = offset >= 0 && offset < 1024 && bit >= 0 && bit < 8;
    try {
      buffer.PutBit(offset, bit, on);
      FUZZ_CHECK(inside);
      FUZZ_CHECK(buffer.GetBit(offset, bit) == on);
      for (std::size_t i = 0; i < before.size(); ++i) {
        const std::uint8_t mask =
            i == static_cast<std::size_t>(offset) ? features::FeatureBuffer::BitMask(bit) : 0;
        FUZZ_CHECK((before[i] & ~mask) == (buffer.At(i) & ~mask));
      }
    } catch (const std::out_of_range&) {
      FUZZ_CHECK(!inside);
      FUZZ_CHECK(before == buffer.Snapshot());
    }
    FUZZ_CHECK(buffer.Length() == length);
  }
  for (const features::FeatureRow& row : features::FeatureTable()) {
    const bool wanted = size > 0 && (data[static_cast<std::size_t>(row.byte) % size] & 1);
    features::ApplyControlState(row, buffer, wanted);
    if (row.kind != features::FeatureKind::Radio || wanted) {
      FUZZ_CHECK(features::ControlState(row, buffer) == wanted);
    }
  }
  return 0;
}
