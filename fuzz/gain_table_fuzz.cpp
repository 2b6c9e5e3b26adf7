// The gain table on any file: levels read as stored, and setting a level changes its own
// byte alone; a level outside 0 to 8 is refused.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "gain/gain_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gain::TGainTable table;
  const bool fits = table.Load(std::span(data, size));
  FUZZ_CHECK(fits == (size <= gain::kGainCapacity));
  if (!fits) return 0;
  for (int row = 1; row <= gain::kRowCount; ++row) {
    const std::size_t offset = gain::kGainRows[static_cast<std::size_t>(row - 1)].Offset;
    FUZZ_CHECK(table.GetLevel(row) == table.Buffer().At(offset));
    const int level = size > 0 ? data[offset % size] % 12 : 0;
    const std::vector<std::uint8_t> before = table.Buffer().Snapshot();
    try {
      table.SetLevel(row, level);
      FUZZ_CHECK(level <= gain::kMaxLevel);
      FUZZ_CHECK(table.GetLevel(row) == level);
    } catch (const std::out_of_range&) {
      FUZZ_CHECK(level > gain::kMaxLevel);
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (i != offset) FUZZ_CHECK(before[i] == table.Buffer().At(i));
    }
    FUZZ_CHECK(table.Buffer().Length() == size);
  }
  return 0;
}
