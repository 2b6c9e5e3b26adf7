#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/colour_scheme.h"

namespace colours_testing {

inline constexpr std::string_view kFixtureName = "Ferrowyn Night";

// A scheme file whose every byte outside the name area differs from both neighbours, so a
// field read or written one byte off shows up; its name area holds kFixtureName in the
// encoder's form.
inline colours::SchemeImage DistinctFixture() {
  colours::SchemeImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<std::uint8_t>((i * 37 + 11) % 256);
  }
  for (std::size_t i = 8; i <= 50; ++i) image[i] = 0;
  for (std::size_t k = 0; k < kFixtureName.size(); ++k) {
    image[9 + 2 * k] = static_cast<std::uint8_t>(kFixtureName[k]);
  }
  return image;
}

}  // namespace colours_testing
