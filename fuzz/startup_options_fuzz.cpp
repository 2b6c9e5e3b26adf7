// The start-up options on any file: a box is on exactly when its byte holds its tick value,
// and setting an option writes its own byte alone, with its tick or clear value; a box
// already in the asked state is not clicked, and past the end of the file only that state
// can be asked.
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "formats/kinds.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::Format& options = formats::StartupOptions();
  seemio::TFileBuffer buffer(options.Capacity());
  if (!buffer.Assign(std::span(data, size))) return 0;
  std::size_t row = 0;
  for (const formats::Field& field : options.Description().fields) {
    const bool shown = std::get<bool>(options.Read(field, buffer));
    FUZZ_CHECK(shown == (buffer.At(field.offset) == field.on_value));
    const bool on = size > 0 && (data[row++ % size] & 1);
    const std::vector<std::uint8_t> before = buffer.Snapshot();
    const std::string refusal = options.Apply(field, on, buffer);
    if (shown == on) {
      FUZZ_CHECK(refusal.empty());
      FUZZ_CHECK(before == buffer.Snapshot());
      continue;
    }
    if (field.offset >= size) {
      FUZZ_CHECK(!refusal.empty());
      FUZZ_CHECK(before == buffer.Snapshot());
      continue;
    }
    FUZZ_CHECK(refusal.empty());
    FUZZ_CHECK(buffer.At(field.offset) == (on ? field.on_value : field.off_value));
    FUZZ_CHECK(options.Read(field, buffer) == formats::Value(on));
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (i != field.offset) FUZZ_CHECK(before[i] == buffer.At(i));
    }
  }
  return 0;
}
