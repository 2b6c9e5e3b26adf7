#pragma once

#include <string>
#include <vector>

namespace cli {

// Standard output carries the bytes of a file (-o -) as they are, and a standard stream the
// caller closed stays closed to the command: no file it opens takes its place.
void PrepareStandardStreams();

// The command line as UTF-8 words, the program's name first: on POSIX the bytes as given,
// on Windows the system's own UTF-16 command line, so that no name is lost to a code page.
std::vector<std::string> Arguments(int argc, char** argv);

}  // namespace cli
