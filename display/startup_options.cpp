/*
 * Reads and writes one option's byte in the buffer through its table row.
 */
#include "display/startup_options.h"

namespace display {

bool OptionIsOn(const seemio::TFileBuffer& buffer, std::size_t row) {
  const StartupOption& option = StartupOptionTable.at(row);
  return buffer.At(option.offset) == option.tick_value;
}

void SetOption(seemio::TFileBuffer& buffer, std::size_t row, bool on) {
  const StartupOption& option = StartupOptionTable.at(row);
  // Row 1 gets 1 or 2, the other rows 1 or 0.
  buffer.Put(option.offset, on ? option.tick_value : option.clear_value);
}

}  // namespace display
