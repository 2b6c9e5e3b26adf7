#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

// A scratch folder for the tests of the std-only file layer, which have no Qt to lean on.
namespace testing_support {

class ScratchFolder {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using Names = std::set<std::string>;

  explicit ScratchFolder(
      const std::filesystem::path& under = std::filesystem::temp_directory_path()) {
    // A new name each time, taken only when the folder could be made under it: portable where
    // mkdtemp is not.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = under / ("ferrowyn_test." + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) return;
    }
    throw std::runtime_error("cannot make a scratch folder");
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path Path(const std::string& name = {}) const {
    return name.empty() ? path_ : path_ / name;
  }
  // Writes the file in place (truncated, not replaced), so it stays the same file.
  std::filesystem::path Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return Path(name);
  }
  Bytes Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Every entry, hidden ones included, so that a temporary file left behind shows.
  Names Entries() const {
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // Every entry in every folder below, by its name from here; links are not followed.
  Names Tree() const {
    Names names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
      names.insert(entry.path().lexically_relative(path_).string());
    }
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
