// The baseline for checking handsets' folders: a plain C++ program that reads every file of
// the folders it is given, whole, and prints how many bytes it read, with nothing but the
// standard library.
#include <cstdio>
#include <filesystem>
#include <vector>

int main(int argc, char** argv) {
  std::size_t total = 0;
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  for (int i = 1; i < argc; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
      if (!entry.is_regular_file()) continue;
      std::FILE* in = std::fopen(entry.path().c_str(), "rb");
      if (in == nullptr) return 1;
      bytes.clear();
      for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + n);
      }
      std::fclose(in);
      total += bytes.size();
    }
  }
  std::printf("%zu\n", total);
  return 0;
}
