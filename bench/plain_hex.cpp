// The baseline for seemtool's speed: a plain C++ program that reads a file and prints it as
// hex, sixteen bytes a line, with nothing but the standard library.
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plain_hex FILE\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  for (std::size_t n; in != nullptr && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (in == nullptr || std::ferror(in)) {
    std::fprintf(stderr, "plain_hex: cannot read %s\n", argv[1]);
    return 1;
  }
  std::fclose(in);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::printf(i % 16 == 15 || i + 1 == bytes.size() ? "%02x\n" : "%02x ", bytes[i]);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
