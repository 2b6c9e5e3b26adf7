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

#include "bench/process_cost.h"
#include "tests/formats/menu_files.h"

namespace {

namespace fs = std::filesystem;
using bench::Cost;
using bench::Median;
using bench::Run;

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
