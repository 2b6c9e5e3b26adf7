#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` (UTF-8 text, as a user types them) and no input, and gives
// what it printed on each stream. One file per system starts it with the system's own calls.
ProgramResult RunProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments);

}  // namespace testing_support
