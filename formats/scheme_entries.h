#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/colour_scheme.h"

namespace colours {

// One colour entry of the file and the controls of the editor window that show it.
struct SchemeEntry {
  int number;  // 1 to 49, file order
  std::size_t offset;
  const char* label;
  const char* caption;
  const char* colour_box;
  const char* extra_field;
  // The colour's key without its prefix: "colour.KEY" is the colour, "extra.KEY" its extra.
  const char* key;
};

// File order. At entries 23 and 24 the label and colour box numbers are swapped; reader and
// writer both follow this table.
extern const std::array<SchemeEntry, kEntryCount> kSchemeEntries;

// Slots among the colours that the editor never reads or writes.
inline constexpr std::array<std::size_t, 14> kHiddenSlotOffsets = {
    72, 80, 184, 208, 212, 216, 268, 272, 276, 280, 288, 292, 296, 300};

inline constexpr std::size_t kSlotSize = 4;

}  // namespace colours
