#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cli {

// Runs the program `name` that is installed beside seemtool (in the same folder, or in
// ../libexec/ferrowyn/) with `arguments`, feeds it `input` on its standard input and gives
// what it wrote to its standard output. Its error output goes to seemtool's own. Throws
// std::runtime_error naming the program when it cannot be started or does not end with 0.
std::vector<std::uint8_t> RunCompanion(const std::string& name,
                                       const std::vector<std::string>& arguments,
                                       std::span<const std::uint8_t> input);

}  // namespace cli
