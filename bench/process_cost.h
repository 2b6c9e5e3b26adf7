#pragma once

// What a whole process costs, as a script pays for it: for the benchmarks that set seemtool
// against a plain program.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct Cost {
  double cpu_ms = 0;
  double wall_ms = 0;
};

// Runs a program with its output thrown away and gives what it cost (ending with a status
// other than those `accepted` ends the benchmark): the CPU time of the
// process (user and system) and the time from start to its end.
inline Cost Run(const std::vector<std::string>& command, std::vector<int> accepted = {0}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> words;
  for (const std::string& word : command) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (::posix_spawn(&child, words[0], &actions, nullptr, words.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", words[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) ||
      std::find(accepted.begin(), accepted.end(), WEXITSTATUS(status)) == accepted.end()) {
    std::fprintf(stderr, "%s failed\n", words[0]);
    std::exit(1);
  }
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {ms(usage.ru_utime) + ms(usage.ru_stime),
          std::chrono::duration<double, std::milli>(end - start).count()};
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace bench
