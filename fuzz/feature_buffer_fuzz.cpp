// Any offset and bit on a feature document: inside the 1024-byte buffer exactly that bit
// changes, outside nothing is read or written and the call is refused. Every control of the
// kind shows the state it was just given, set as the editor and seemtool set it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <variant>
#include <vector>

#include "formats/document.h"
#include "formats/kinds.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  formats::Document document(formats::FeatureBits());
  // The first 122 bytes (or fewer) are the file, the rest a list of operations.
  const std::size_t file_size = std::min<std::size_t>(size, 122);
  document.Load(std::span(data, file_size));
  const std::size_t length = document.Length();
  for (std::size_t at = file_size; at + 6 <= size; at += 6) {
    std::int32_t offset;
    std::memcpy(&offset, data + at, sizeof offset);
    if (data[at + 5] & 1) offset %= 2048;  // bring half of the offsets near the buffer
    const int bit = static_cast<std::int8_t>(data[at + 4]) % 10;
    const bool on = data[at + 5] & 2;
    const std::vector<std::uint8_t> before = document.Buffer().Snapshot();
    const bool inside = offset >= 0 &&
                        static_cast<std::size_t>(offset) < formats::kFeatureCapacity && bit >= 0 &&
                        bit < 8;
    // A negative offset becomes one far past any buffer, as a caller's conversion gives it.
    const auto place = static_cast<std::size_t>(static_cast<std::int64_t>(offset));
    try {
      document.SetBit(place, bit, on);
      FUZZ_CHECK(inside);
      FUZZ_CHECK(document.Bit(place, bit) == on);
      for (std::size_t i = 0; i < before.size(); ++i) {
        const auto mask = static_cast<std::uint8_t>(i == place ? 1u << bit : 0u);
        FUZZ_CHECK((before[i] & ~mask) == (document.Buffer().At(i) & ~mask));
      }
    } catch (const std::out_of_range&) {
      FUZZ_CHECK(!inside);
      FUZZ_CHECK(before == document.Buffer().Snapshot());
    }
    FUZZ_CHECK(document.Length() == length);
  }
  // Each control's codec on a file of the whole buffer: it shows the state it was given; a
  // radio button is only ever selected.
  seemio::TFileBuffer buffer = document.Buffer();
  buffer.Assign(buffer.Bytes());
  for (const formats::Field& field : formats::FeatureBits().Description().fields) {
    const bool wanted = size > 0 && (data[field.offset % size] & 1);
    const std::string refusal = formats::FeatureBits().Apply(field, wanted, buffer);
    if (field.type != formats::FieldType::kChoice || wanted) {
      FUZZ_CHECK(refusal.empty());
      FUZZ_CHECK(formats::FeatureBits().Read(field, buffer) == formats::Value(wanted));
    }
  }
  // The format, as the editor and seemtool set a control: inside the file it shows the state
  // given; past the end it is refused and nothing changes.
  for (const formats::Field& field : document.Fields()) {
    const bool wanted = size > 0 && (data[field.offset % size] & 2);
    const std::vector<std::uint8_t> before = document.Buffer().Snapshot();
    const bool shown = std::get<bool>(document.Get(field));
    const std::string refusal = document.Set(field, wanted);
    if (field.type == formats::FieldType::kChoice && !wanted) {
      FUZZ_CHECK(!refusal.empty());  // only the other button of the pair is chosen
      FUZZ_CHECK(before == document.Buffer().Snapshot());
    } else if (field.offset >= document.Length()) {
      // Past the end only the state it shows can be asked, which changes nothing.
      FUZZ_CHECK(refusal.empty() == (shown == wanted));
      FUZZ_CHECK(before == document.Buffer().Snapshot());
    } else {
      FUZZ_CHECK(refusal.empty());
      FUZZ_CHECK(document.Get(field) == formats::Value(wanted));
      const auto now = document.Buffer().Bytes();
      FUZZ_CHECK(std::equal(before.begin(), before.begin() + field.offset, now.begin()));
      FUZZ_CHECK(std::equal(before.begin() + field.offset + 1, before.end(),
                            now.begin() + field.offset + 1));
    }
  }
  return 0;
}
