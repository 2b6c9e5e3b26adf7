#include <stdexcept>

#include "cli/companion.h"

namespace cli {

// The preview draws with Qt, which this build of seemtool does without.
std::vector<std::uint8_t> RunCompanion(const std::string& name,
                                       const std::vector<std::string>& /*arguments*/,
                                       std::span<const std::uint8_t> /*input*/) {
  throw std::runtime_error(name + " is not part of this build");
}

}  // namespace cli
