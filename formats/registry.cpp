#include <array>

#include "formats/kinds.h"

namespace formats {

std::span<const Format* const> AllFormats() {
  static const std::array<const Format*, 8> all = {&FeatureBits(),  &StartupOptions(), &LcdText(),
                                                   &CategoryName(), &GprsText(),       &GainTable(),
                                                   &MenuTree(),     &ColourScheme()};
  return all;
}

const Format* FormatNamed(std::string_view name) {
  for (const Format* format : AllFormats()) {
    if (format->Name() == name) return format;
  }
  return nullptr;
}

const Format* FormatForFile(std::string_view file_name) {
  for (const Format* format : AllFormats()) {
    if (format->Owns(file_name)) return format;
  }
  return nullptr;
}

}  // namespace formats
