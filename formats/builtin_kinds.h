#pragma once

#include <string_view>

namespace formats {

// The descriptions of the built-in kinds written in the kinds' language, by name ("gain"), as
// the build compiles them in from formats/kinds/*.toml.
struct BuiltInText {
  std::string_view name;
  std::string_view text;
};
extern const BuiltInText kBuiltInTexts[];
extern const int kBuiltInTextCount;

}  // namespace formats
