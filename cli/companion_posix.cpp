/*
 * Runs a helper program as a child process with its standard input and output joined to two pipes.
 * RunCompanion finds the program, spawns it, writes the input, closes that pipe to mark its end,
 * reads the output until the pipe ends, and then collects the exit status. The output is returned
 * only when that status is a normal exit with 0.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/companion.h"

extern char** environ;

namespace cli {
namespace {

namespace fs = std::filesystem;

fs::path CompanionPath(const std::string& name) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    for (const fs::path& candidate :
         {self.parent_path() / name, self.parent_path() / "../libexec/ferrowyn" / name}) {
      if (fs::exists(candidate, error)) return candidate;
    }
  }
  throw std::runtime_error("cannot find " + name + " beside seemtool (" + self.string() + ")");
}

// Closes a pipe end on every way out.
struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() {
    // Close-on-exec keeps the raw pipe ends out of the child, which is left with just the dup2
    // copies on 0 and 1. A stray copy of the write end there would keep its own input from ever
    // ending.
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
  }
  ~Pipe() {
    CloseEnd(0);
    CloseEnd(1);
  }
  void CloseEnd(int i) {
    if (ends[i] >= 0) ::close(ends[i]);
    // -1 marks the end as closed, so the destructor does not close a number the system may have
    // given out again.
    ends[i] = -1;
  }
};

}  // namespace

std::vector<std::uint8_t> RunCompanion(const std::string& name,
                                       const std::vector<std::string>& arguments,
                                       std::span<const std::uint8_t> input) {
  const fs::path program = CompanionPath(name);
  Pipe to_child;
  Pipe from_child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child.ends[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child.ends[1], STDOUT_FILENO);
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // posix_spawn returns its error number instead of setting errno.
    throw std::runtime_error("cannot start " + program.string() + ": " + std::strerror(spawned));
  }
  to_child.CloseEnd(0);
  // With this write end still open here the read loop would never see the end, since a pipe ends
  // only once every writer has closed it.
  from_child.CloseEnd(1);

  // A child that ends early must not end this process through a write to its closed pipe.
  const auto old_handler = std::signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  while (written < input.size()) {
    const ssize_t n = ::write(to_child.ends[1], input.data() + written, input.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  to_child.CloseEnd(1);
  std::signal(SIGPIPE, old_handler);

  std::vector<std::uint8_t> output;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(from_child.ends[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.insert(output.end(), chunk, chunk + n);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(name + " failed");
  }
  return output;
}

}  // namespace cli
