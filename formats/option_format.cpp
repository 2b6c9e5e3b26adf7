#include "formats/kinds.h"

namespace formats {

// 004a_0001.seem: its five options are described in formats/kinds/options.toml.
const Format& StartupOptions() {
  static const Format format(BuiltInDescription("options"));
  return format;
}

BytePatch CustomLcdTextOn() {
  const std::optional<Field> field =
      StartupOptions().Find("custom-outer-lcd-text", StartupOptions().BufferOf({}));
  return {field->offset, field->on_value};
}

}  // namespace formats
