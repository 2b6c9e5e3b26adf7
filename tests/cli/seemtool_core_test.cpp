#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/cli/run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunProgram;

// The build names the tool and the golden folder in the environment, as paths this system
// reads (under wine, through its Z: drive).
fs::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) throw std::runtime_error(std::string(name) + " is not set");
  return fs::path(std::u8string(value, value + std::char_traits<char>::length(value)));
}

const fs::path kTool = FromEnvironment("SEEMTOOL_PATH");
const fs::path kGolden = FromEnvironment("GOLDEN_DIR");

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A scratch folder, removed with everything in it afterwards.
class Folder {
 public:
  Folder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = fs::temp_directory_path() / ("seemtool_core_test." + std::to_string(random()));
      if (fs::create_directory(path_)) return;
    }
    throw std::runtime_error("cannot make a scratch folder");
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  fs::path Path(const fs::path& name) const { return path_ / name; }
  std::set<fs::path> Entries(const fs::path& under = {}) const {
    std::set<fs::path> names;
    for (const auto& entry : fs::directory_iterator(path_ / under)) {
      names.insert(entry.path().filename());
    }
    return names;
  }

 private:
  fs::path path_;
};

// The members --json views gained with the fields' stable keys; taken out, every view reads
// exactly as captured.
std::string WithoutKeys(const std::string& out) {
  static const std::regex keys(R"re("(key|extra_key|style_name_key)": "[^"\\]*", )re");
  return std::regex_replace(out, keys, "");
}

const std::vector<std::string> kInputs = {"0032_0001.seem", "004a_0001.seem", "0061_0001.seem",
                                          "gain_table.bin", "mma_ucp",        "spcolor.sch"};

// Each line of cases.txt is NAME, a tab and the arguments; OUT stands for the output file.
// expected/NAME.out holds what the command prints, expected/NAME.bin what it writes.
TEST(SeemtoolCore, EveryGoldenCommandPrintsAndWritesAsCaptured) {
  std::istringstream cases(ReadBytes(kGolden / "cases.txt"));
  int count = 0;
  for (std::string line; std::getline(cases, line);) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    ++count;
    const std::string name = line.substr(0, line.find('\t'));
    SCOPED_TRACE(name);
    Folder folder;
    for (const std::string& input : kInputs) fs::copy_file(kGolden / input, folder.Path(input));
    std::vector<std::string> arguments;
    std::istringstream words(line.substr(line.find('\t') + 1));
    for (std::string word; words >> word;) {
      const bool input = std::find(kInputs.begin(), kInputs.end(), word) != kInputs.end();
      arguments.push_back(word == "OUT" || input ? Utf8(folder.Path(word)) : word);
    }
    const auto result = RunProgram(kTool, arguments);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const fs::path expected = kGolden / "expected" / name;
    const fs::path out = fs::path(expected).concat(".out");
    const fs::path bin = fs::path(expected).concat(".bin");
    EXPECT_EQ(WithoutKeys(result.out), fs::exists(out) ? ReadBytes(out) : std::string());
    if (fs::exists(bin)) {
      EXPECT_EQ(ReadBytes(folder.Path("OUT")), ReadBytes(bin));
    } else {
      EXPECT_FALSE(fs::exists(folder.Path("OUT")));
    }
  }
  EXPECT_GT(count, 20);
}

// A file whose name, and a folder whose name, is not ASCII is read and saved over in place:
// the command line, the messages and the file layer keep every character.
TEST(SeemtoolCore, SavesOverFilesWhoseNamesAreNotAscii) {
  const std::string expected = ReadBytes(kGolden / "expected/gain_write.bin");
  for (const char8_t* name : {u8"café.bin", u8"Привет", u8"日本"}) {
    Folder folder;
    const fs::path inner = folder.Path(fs::path(u8"Привет 日本 café"));
    fs::create_directory(inner);
    const fs::path file = inner / fs::path(name);
    fs::copy_file(kGolden / "gain_table.bin", file);
    SCOPED_TRACE(Utf8(file));

    const auto saved =
        RunProgram(kTool, {"gain", Utf8(file), "--set", "1=6", "--set", "5=0", "-o", Utf8(file)});
    EXPECT_EQ(saved.exit_code, 0) << saved.err;
    EXPECT_EQ(ReadBytes(file), expected);
    EXPECT_EQ(folder.Entries(inner), std::set<fs::path>{fs::path(name)});

    // A message names the file as it is called.
    const fs::path missing = inner / fs::path(std::u8string(name) + u8".missing");
    const auto refused = RunProgram(kTool, {"gain", Utf8(missing)});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("Could not read " + Utf8(fs::path(missing).make_preferred())),
              std::string::npos)
        << refused.err;
  }
}

#ifdef _WIN32
// A Windows name may hold a lone surrogate, which has no UTF-8: taken as text it would become
// U+FFFD and name another file. The command line keeps it apart, and seemtool refuses the path
// before it opens anything.
TEST(SeemtoolCore, ANameWithALoneSurrogateIsRefusedBeforeAnythingIsOpened) {
  Folder folder;
  fs::copy_file(kGolden / "gain_table.bin", folder.Path("gain_table.bin"));
  const std::string lone = "\xED\xA0\x80";  // U+D800 alone, as the runner hands it over
  const auto result = RunProgram(kTool, {"gain", Utf8(folder.Path("gain_table.bin")), "--set",
                                         "1=6", "-o", Utf8(folder.Path("out")) + lone});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("\\xED\\xA0\\x80\" is not valid UTF-8"), std::string::npos)
      << result.err;
  EXPECT_EQ(folder.Entries(), std::set<fs::path>{"gain_table.bin"});
}
#endif

}  // namespace
