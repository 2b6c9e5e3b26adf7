#include "formats/kinds.h"

namespace formats {

// 0032_0001.seem: its check boxes, radio pair and frames are described in
// formats/kinds/features.toml.
const Format& FeatureBits() {
  static const Format format(BuiltInDescription("features"));
  return format;
}

}  // namespace formats
