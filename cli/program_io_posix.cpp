#include "cli/program_io.h"

namespace cli {

void PrepareStandardStreams() {}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace cli
