// The baseline for seemtool's speed: a plain C++ program that reads a file and prints it as
// hex, sixteen bytes a line, with nothing but the standard library.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plain_hex FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
  if (!in.eof()) {
    std::fprintf(stderr, "plain_hex: cannot read %s\n", argv[1]);
    return 1;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::printf(i % 16 == 15 || i + 1 == bytes.size() ? "%02x\n" : "%02x ", bytes[i]);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
