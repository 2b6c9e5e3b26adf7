// seemtool check over many handsets' folders in one call, against a plain program that reads
// the same files: the CPU time each takes, medians over rounds, and their ratio. Figures only.
#include <unistd.h>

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

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A handset's menu of a few hundred entries, as handsets hold them.
std::vector<std::uint8_t> Menu(int handset) {
  std::vector<menu_testing::RecordShape> records;
  for (int k = 0; k < 300; ++k) {
    const int parent = k < 20 ? -1 : k % 20;
    records.push_back({static_cast<std::uint8_t>(parent < 0 ? menu::kTopLevelCode : parent),
                       "Entry " + std::to_string(handset) + "." + std::to_string(k)});
  }
  return menu_testing::MenuFileBytes(records);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: folder_check SEEMTOOL PLAIN_READ SAMPLES [HANDSETS] [ROUNDS]\n");
    return 2;
  }
  const std::string seemtool = argv[1];
  const std::string plain = argv[2];
  const fs::path samples = argv[3];
  const int handsets = argc > 4 ? std::atoi(argv[4]) : 300;
  const int rounds = argc > 5 ? std::atoi(argv[5]) : 15;

  // Each handset's folder: the sample files, a menu of its own, and a note of no kind.
  const fs::path root = fs::temp_directory_path() / ("folder_check." + std::to_string(::getpid()));
  std::vector<std::string> folders;
  for (int h = 0; h < handsets; ++h) {
    const fs::path folder = root / ("handset" + std::to_string(h));
    fs::create_directories(folder);
    for (const char* name :
         {"0032_0001.seem", "004a_0001.seem", "0061_0001.seem", "gain_table.bin", "spcolor.sch"}) {
      Write(folder / name, Read(samples / name));
    }
    Write(folder / "mma_ucp", Menu(h));
    Write(folder / "notes.txt", {'h', 'i', '\n'});
    folders.push_back(folder.string());
  }
  std::vector<std::string> tool = {seemtool, "check"};
  tool.insert(tool.end(), folders.begin(), folders.end());
  std::vector<std::string> baseline = {plain};
  baseline.insert(baseline.end(), folders.begin(), folders.end());

  std::vector<double> tool_cpu, plain_cpu, ratio;
  bench::Run(tool, {0, 4});
  bench::Run(baseline);
  for (int round = 0; round < rounds; ++round) {
    const bench::Cost checked = bench::Run(tool, {0, 4});
    const bench::Cost read = bench::Run(baseline);
    tool_cpu.push_back(checked.cpu_ms);
    plain_cpu.push_back(read.cpu_ms);
    ratio.push_back(checked.cpu_ms / read.cpu_ms);
  }
  fs::remove_all(root);
  std::printf("%d handsets' folders (%d files each), %d rounds; CPU time, median:\n", handsets, 7,
              rounds);
  std::printf("  seemtool check DIR...  %8.1f ms\n", bench::Median(tool_cpu));
  std::printf("  plain read of the files %7.1f ms\n", bench::Median(plain_cpu));
  std::printf("  ratio                   %7.2f\n", bench::Median(ratio));
  return 0;
}
