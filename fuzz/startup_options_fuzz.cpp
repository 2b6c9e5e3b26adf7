// The start-up options on any file: a box is on exactly when its byte is 1, and setting an
// option writes its own byte alone, with the row's tick or clear value.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/startup_options.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  seemio::TFileBuffer buffer(display::kStartupOptionsCapacity);
  if (!buffer.Assign(std::span(data, size))) return 0;
  for (std::size_t row = 0; row < display::StartupOptionTable.size(); ++row) {
    const auto& option = display::StartupOptionTable[row];
    FUZZ_CHECK(display::OptionIsOn(buffer, row) == (buffer.At(option.offset) == 1));
    const bool on = size > 0 && (data[row % size] & 1);
    const std::vector<std::uint8_t> before = buffer.Snapshot();
    display::SetOption(buffer, row, on);
    FUZZ_CHECK(buffer.At(option.offset) == (on ? option.tick_value : option.clear_value));
    FUZZ_CHECK(display::OptionIsOn(buffer, row) == on);
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (i != option.offset) FUZZ_CHECK(before[i] == buffer.At(i));
    }
  }
  return 0;
}
