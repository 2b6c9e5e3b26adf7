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

const Format* LooksLike(std::string_view file_name, std::size_t size, const Format& own) {
  if (const Format* named = FormatForFile(file_name)) return named == &own ? nullptr : named;
  if (own.FixedSize() == size) return nullptr;
  for (const Format* format : AllFormats()) {
    if (format != &own && format->FixedSize() == size) return format;
  }
  return nullptr;
}

}  // namespace formats
