// seemtool's cost per call, as a script pays it: whole processes, started in turn with a plain
// program that reads the same file and prints it as hex. Prints medians and their ratios;
// nothing fails on them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/formats/menu_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Cost {
  double cpu_ms = 0;
  double wall_ms = 0;
};

// Runs a program with its output thrown away and gives what it cost: the CPU time of the
// process (user and system) and the time from start to its end.
Cost Run(const std::vector<std::string>& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> words;
  for (const std::string& word : command) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (::posix_spawn(&child, words[0], &actions, nullptr, words.data(), environ) != 0) {
    std::fprintf(stderr, "seemtool_speed: cannot start %s\n", words[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "seemtool_speed: %s failed\n", words[0]);
    std::exit(1);
  }
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {ms(usage.ru_utime) + ms(usage.ru_stime),
          std::chrono::duration<double, std::milli>(end - start).count()};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A full mma_ucp: 4,545 records under 200 top-level entries fill its 100,000 bytes.
std::vector<std::uint8_t> FullMenu() {
  std::vector<menu_testing::RecordShape> records;
  for (int k = 0; k < 4545; ++k) {
    const int parent = k < 200 ? -1 : 2 + k % 198;
    records.push_back({static_cast<std::uint8_t>(parent < 0 ? menu::kTopLevelCode : parent),
                       "Entry " + std::to_string(k)});
  }
  return menu_testing::MenuFileBytes(records);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: seemtool_speed SEEMTOOL PLAIN_HEX FEATURES_FILE [ROUNDS]\n");
    return 2;
  }
  const std::string seemtool = argv[1];
  const std::string plain = argv[2];
  const std::string features = argv[3];
  const int rounds = argc > 4 ? std::atoi(argv[4]) : 100;

  const fs::path folder =
      fs::temp_directory_path() / ("seemtool_speed." + std::to_string(::getpid()));
  fs::create_directory(folder);
  const std::string menu = (folder / "mma_ucp").string();
  const std::vector<std::uint8_t> bytes = FullMenu();
  std::ofstream(menu, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  struct Case {
    const char* label;
    std::vector<std::string> tool;
    std::vector<std::string> baseline;
    std::vector<double> tool_cpu, tool_wall, plain_cpu, plain_wall, wall_ratio;
  };
  std::vector<Case> cases = {
      {"features FILE --json",
       {seemtool, "features", features, "--json"},
       {plain, features},
       {},
       {},
       {},
       {},
       {}},
      {"menu MMA_UCP --json (100,000 bytes)",
       {seemtool, "menu", menu, "--json"},
       {plain, menu},
       {},
       {},
       {},
       {},
       {}},
  };
  // One warm-up of each, then the cases alternate so that a busy moment of the machine falls
  // on both sides of a ratio.
  for (Case& c : cases) {
    Run(c.tool);
    Run(c.baseline);
  }
  for (int round = 0; round < rounds; ++round) {
    for (Case& c : cases) {
      const Cost tool = Run(c.tool);
      const Cost base = Run(c.baseline);
      c.tool_cpu.push_back(tool.cpu_ms);
      c.tool_wall.push_back(tool.wall_ms);
      c.plain_cpu.push_back(base.cpu_ms);
      c.plain_wall.push_back(base.wall_ms);
      c.wall_ratio.push_back(tool.wall_ms / base.wall_ms);
    }
  }
  fs::remove_all(folder);

  std::printf("%d rounds, medians; CPU is the process's user and system time\n", rounds);
  for (const Case& c : cases) {
    const double tool_cpu = Median(c.tool_cpu);
    const double plain_cpu = Median(c.plain_cpu);
    std::printf("seemtool %s\n", c.label);
    std::printf("  seemtool:  %6.2f ms CPU, %6.2f ms wall\n", tool_cpu, Median(c.tool_wall));
    std::printf("  plain hex: %6.2f ms CPU, %6.2f ms wall\n", plain_cpu, Median(c.plain_wall));
    std::printf("  seemtool / plain: %.2f CPU (ratio of medians), %.2f wall (median of ratios)\n",
                plain_cpu > 0 ? tool_cpu / plain_cpu : 0.0, Median(c.wall_ratio));
  }
  return 0;
}
