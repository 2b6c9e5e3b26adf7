#include "formats/kinds.h"

namespace formats {

// gain_table.bin: its five levels are described in formats/kinds/gain.toml.
const Format& GainTable() {
  static const Format format(BuiltInDescription("gain"));
  return format;
}

}  // namespace formats
