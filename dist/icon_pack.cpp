// Packs the icon's PNG sizes into the files Windows (.ico) and macOS (.icns) take. Both hold
// PNG images as they are, so any build machine makes them with no image tools.
//   icon_pack OUT.ico PNG...   icon_pack OUT.icns PNG...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Image {
  std::uint32_t size = 0;  // square: width and height
  Bytes png;
};

std::uint32_t BigEndian(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

Image ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Image image{0, Bytes(std::istreambuf_iterator<char>(in), {})};
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature, then the IHDR chunk: its length, its name, the width and the height.
  if (image.png.size() < 24 || !std::equal(signature.begin(), signature.end(), image.png.begin()) ||
      std::string(image.png.begin() + 12, image.png.begin() + 16) != "IHDR") {
    throw std::runtime_error(path + " is not a PNG image");
  }
  image.size = BigEndian(image.png, 16);
  if (image.size != BigEndian(image.png, 20) || image.size == 0 || image.size > 1024) {
    throw std::runtime_error(path + " is not a square icon of at most 1024 pixels");
  }
  return image;
}

void Little(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Big(Bytes& out, std::uint32_t value) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// ICONDIR, one ICONDIRENTRY per image (a size of 256 is written as 0), then the images.
Bytes Ico(const std::vector<Image>& images) {
  Bytes out;
  Little(out, 0, 2);
  Little(out, 1, 2);
  Little(out, static_cast<std::uint32_t>(images.size()), 2);
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const Image& image : images) {
    if (image.size > 256) throw std::runtime_error("an .ico holds images of at most 256 pixels");
    out.push_back(static_cast<std::uint8_t>(image.size % 256));
    out.push_back(static_cast<std::uint8_t>(image.size % 256));
    out.push_back(0);    // no palette
    out.push_back(0);    // reserved
    Little(out, 1, 2);   // colour planes
    Little(out, 32, 2);  // bits per pixel
    Little(out, static_cast<std::uint32_t>(image.png.size()), 4);
    Little(out, offset, 4);
    offset += static_cast<std::uint32_t>(image.png.size());
  }
  for (const Image& image : images) out.insert(out.end(), image.png.begin(), image.png.end());
  return out;
}

// "icns" and the file's length, then one element per image: its type, its length, the PNG.
// Each size goes in every type that takes it, at one and at two pixels a point.
Bytes Icns(const std::vector<Image>& images) {
  const std::multimap<std::uint32_t, std::string> types = {
      {16, "icp4"},  {32, "icp5"},  {32, "ic11"},  {64, "icp6"},  {64, "ic12"},  {128, "ic07"},
      {256, "ic08"}, {256, "ic13"}, {512, "ic09"}, {512, "ic14"}, {1024, "ic10"}};
  Bytes body;
  for (const Image& image : images) {
    const auto [first, last] = types.equal_range(image.size);
    for (auto type = first; type != last; ++type) {
      body.insert(body.end(), type->second.begin(), type->second.end());
      Big(body, 8 + static_cast<std::uint32_t>(image.png.size()));
      body.insert(body.end(), image.png.begin(), image.png.end());
    }
  }
  Bytes out = {'i', 'c', 'n', 's'};
  Big(out, 8 + static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 3) throw std::runtime_error("usage: icon_pack OUT.ico|OUT.icns PNG...");
    const std::string out_path = argv[1];
    std::vector<Image> images;
    for (int i = 2; i < argc; ++i) images.push_back(ReadPng(argv[i]));
    const bool ico = out_path.ends_with(".ico");
    if (!ico && !out_path.ends_with(".icns")) throw std::runtime_error("OUT ends in .ico or .icns");
    const Bytes bytes = ico ? Ico(images) : Icns(images);
    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + out_path);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "icon_pack: %s\n", error.what());
    return 1;
  }
  return 0;
}
