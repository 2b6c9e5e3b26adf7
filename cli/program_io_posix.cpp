#include "cli/program_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace cli {

void PrepareStandardStreams() {
  // A standard stream the caller closed (`>&-`) is held by /dev/null opened the other way
  // round, so that a file the command opens never takes its number (and receives what was
  // meant for the terminal), while reading or writing it still fails as a closed one does.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace cli
