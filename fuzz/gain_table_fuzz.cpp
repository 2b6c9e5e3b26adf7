// A gain table document on any file: levels read as stored, and setting a level changes its
// own byte alone; a level outside 0 to 8, or a change past the end of the file, is refused
// and changes nothing.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/document.h"
#include "formats/kinds.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  formats::Document document(formats::GainTable());
  const bool fits = size <= formats::kGainCapacity;
  try {
    document.Load(std::span(data, size));
    FUZZ_CHECK(fits);
  } catch (const std::length_error&) {
    FUZZ_CHECK(!fits);
    FUZZ_CHECK(document.Length() == 0);
    return 0;
  }
  const std::vector<formats::Field> fields = document.Fields();
  FUZZ_CHECK(fields.size() == 5);
  for (std::size_t row = 0; row < fields.size(); ++row) {
    const formats::Field& field = fields[row];
    const std::size_t offset = field.offset;
    FUZZ_CHECK(document.Get(field) == formats::Value(std::int64_t{document.Buffer().At(offset)}));
    const std::int64_t level = size > 0 ? data[offset % size] % 12 : 0;
    const std::vector<std::uint8_t> before = document.Buffer().Snapshot();
    const bool same = document.Get(field) == formats::Value(level);
    const std::string refusal = document.Set(field, level);
    // Past the end of the file only the level it shows can be asked, which changes nothing.
    FUZZ_CHECK(refusal.empty() == (level <= formats::kMaxLevel && (offset < size || same)));
    if (refusal.empty()) FUZZ_CHECK(document.Get(field) == formats::Value(level));
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (i != offset || !refusal.empty()) FUZZ_CHECK(before[i] == document.Buffer().At(i));
    }
    FUZZ_CHECK(document.Length() == size);
  }
  return 0;
}
