// Reading patches and text forms: the time and the peak memory each reader costs, on a patch
// renaming every entry of a full menu and on three hostile inputs (a patch with three million
// empty objects in a member no patch uses, a text form whose "fields" are 60 MB of {}, and a
// text form with 62 MB of 0, 0, ... in a member no text form uses).
//
// The readers are RapidJSON's (the one seemtool keeps, formats::ReadJson) and nlohmann's
// sax_parse, each feeding the same handlers (formats::ParsePatch and ApplyPatch, or
// formats::ImportText) in a process of its own; and, as whole processes, each seemtool named
// with --seemtool (build one from an older commit to measure the reader it had). A process
// is given at most --limit-mb of address space and --seconds of time; one that runs past
// either is reported as such. Peak memory is the process's maximum resident set (wait4).
//
// Usage: json_readers [--seemtool PATH]... [-n RUNS] [--limit-mb MB] [--seconds S]
// Figures only: the exit status does not depend on them.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "formats/document.h"
#include "formats/json_stream.h"
#include "formats/json_values.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "formats/menu_file.h"
#include "formats/patch.h"
#include "formats/text_form.h"
#include "tests/formats/menu_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// nlohmann's SAX events, in the words of formats::JsonEvents, as formats::ReadJson gives
// RapidJSON's. A member's offset needs the input's position, which nlohmann's parser keeps
// to itself: `Counting` iterators tell it as they move.
class NlohmannEvents {
 public:
  using json = nlohmann::json;
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  NlohmannEvents(formats::JsonEvents& events, const char* const* position, const char* begin)
      : events_(events), position_(position), begin_(begin) {}

  bool null() { return events_.Null(), true; }
  bool boolean(bool value) { return events_.Bool(value), true; }
  bool number_integer(number_integer_t value) { return events_.Integer(value), true; }
  bool number_unsigned(number_unsigned_t value) {
    if (value <= static_cast<number_unsigned_t>(INT64_MAX)) {
      return events_.Integer(static_cast<std::int64_t>(value)), true;
    }
    return events_.Number(std::to_string(value)), true;
  }
  bool number_float(number_float_t, const string_t& text) { return events_.Number(text), true; }
  bool string(string_t& text) { return events_.String(text), true; }
  bool binary(binary_t&) { return false; }
  bool key(string_t& name) {
    const std::size_t offset = position_ ? static_cast<std::size_t>(*position_ - begin_) : 0;
    return events_.Key(name, offset), true;
  }
  bool start_object(std::size_t) { return Deeper(), events_.StartObject(), true; }
  bool end_object() { return --depth_, events_.EndObject(), true; }
  bool start_array(std::size_t) { return Deeper(), events_.StartArray(), true; }
  bool end_array() { return --depth_, events_.EndArray(), true; }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: WHAT; last read: ..."
    std::string what = error.what();
    if (const std::size_t at = what.find(": "); at != std::string::npos) what.erase(0, at + 2);
    if (const std::size_t at = what.find("; last read"); at != std::string::npos) what.resize(at);
    failed_at_ = position;
    fault_ = what.substr(0, 80);
    return false;
  }

  std::size_t failed_at_ = 0;
  std::string fault_;

 private:
  void Deeper() {
    if (++depth_ > 64) throw formats::MalformedText("the document is not JSON: nested too deeply");
  }

  formats::JsonEvents& events_;
  const char* const* position_;
  const char* begin_;
  int depth_ = 0;
};

// A pointer that writes where it stands each time it moves.
struct Counting {
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;
  const char* at = nullptr;
  const char** position = nullptr;
  reference operator*() const { return *at; }
  Counting& operator++() {
    *position = ++at;
    return *this;
  }
  Counting operator++(int) {
    Counting before = *this;
    ++*this;
    return before;
  }
  bool operator==(const Counting& other) const { return at == other.at; }
};

template <bool kCounting>
void NlohmannRead(std::string_view text, formats::JsonEvents& events) {
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; })) {
    throw formats::MalformedText("the document is empty");
  }
  const char* position = text.data();
  NlohmannEvents adapter(events, kCounting ? &position : nullptr, text.data());
  bool read = false;
  if constexpr (kCounting) {
    read = nlohmann::json::sax_parse(Counting{text.data(), &position},
                                     Counting{text.data() + text.size(), &position}, &adapter);
  } else {
    read = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &adapter);
  }
  if (!read) {
    throw formats::MalformedText("the document is not JSON: byte " +
                                 std::to_string(adapter.failed_at_) + ": " + adapter.fault_);
  }
}

// --- The inputs ------------------------------------------------------------------------------

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A full mma_ucp: 4,545 records fill its 100,000 bytes.
Bytes FullMenu(const char* name) {
  std::vector<menu_testing::RecordShape> records;
  for (int k = 0; k < 4545; ++k) {
    const int parent = k < 200 ? -1 : 2 + k % 198;
    records.push_back({static_cast<std::uint8_t>(parent < 0 ? menu::kTopLevelCode : parent),
                       name + std::to_string(k)});
  }
  return menu_testing::MenuFileBytes(records);
}

// What `seemtool diff KIND A B --json` prints.
std::string PatchText(const formats::Format& kind, const Bytes& a, const Bytes& b) {
  formats::JsonWriter json;
  json.BeginObject().Field("kind", kind.Name()).Key("changes").BeginArray();
  for (const seemio::Change& change : kind.Differences(a, b)) {
    json.BeginObject().Key("key");
    change.key.empty() ? json.Null() : json.String(change.key);
    json.Field("field", change.field).Key("offset");
    change.offset ? json.Number(static_cast<std::int64_t>(*change.offset)) : json.Null();
    json.Key("bit");
    change.bit ? json.Number(*change.bit) : json.Null();
    json.Key("before");
    formats::WriteValue(json, change.before);
    json.Key("after");
    formats::WriteValue(json, change.after);
    json.EndObject();
  }
  return json.EndArray().EndObject().Text();
}

// The text form with its last "}" taken off, so that a member can be added.
std::string Open(std::string text) {
  text.resize(text.rfind('}'));
  return text;
}

std::string Repeated(std::string_view piece, std::size_t count, std::string_view between) {
  std::string text;
  text.reserve(count * (piece.size() + between.size()));
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += between;
    text += piece;
  }
  return text;
}

struct Case {
  std::string name;
  std::string file;      // the file a patch is applied to, by its handset name; empty to import
  std::string document;  // in the folder
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"rename 4,545 menu entries", "mma_ucp", "rename.json"},
      {"3 million {} in a patch", "gain_table.bin", "objects.json"},
      {"60 MB of {} in fields", "", "fields.json"},
      {"62 MB of 0 in a text form", "", "zeros.json"}};
  return cases;
}

void WriteCases(const fs::path& folder) {
  const Bytes menu = FullMenu("Entry ");
  const Bytes renamed = FullMenu("Renamed ");
  Write(folder / "mma_ucp", std::string(menu.begin(), menu.end()));
  Bytes gain(90, 4);
  gain[13] = 3;
  Write(folder / "gain_table.bin", std::string(gain.begin(), gain.end()));
  Bytes louder = gain;
  louder[13] = 6;

  Write(folder / "rename.json", PatchText(formats::MenuTree(), menu, renamed));
  // 3,000,000 empty objects, 9 MB, in a member no patch uses.
  std::string patch = PatchText(formats::GainTable(), gain, louder);
  patch.pop_back();
  Write(folder / "objects.json", patch + ", \"notes\": [" + Repeated("{}", 3000000, ",") + "]}");
  // 60 MB of {} in "fields", before the other bytes.
  const std::string form = formats::ExportText(formats::GainTable(), gain);
  const std::size_t fields = form.find("\"fields\": [") + 11;
  Write(folder / "fields.json",
        form.substr(0, fields) + Repeated("{}", 20000000, ",") + "," + form.substr(fields));
  // 62 MB of 0, 0, ... in a member no text form uses.
  Write(folder / "zeros.json",
        Open(form) + ", \"notes\": [" + Repeated("0", 31000000, ",") + "]}\n");
}

// --- Running ---------------------------------------------------------------------------------

struct Cost {
  double wall_ms = 0;
  double cpu_ms = 0;
  double peak_mib = 0;
  int exit_code = 0;
  bool over = false;  // stopped at the time or memory limit
};

Cost Run(const std::vector<std::string>& command, const fs::path& errors, long limit_mb,
         int seconds) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> words;
  for (const std::string& word : command) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  // The child takes the limit on its address space from this process.
  struct rlimit before {};
  ::getrlimit(RLIMIT_AS, &before);
  struct rlimit limit = before;
  limit.rlim_cur = static_cast<rlim_t>(limit_mb) << 20;
  ::setrlimit(RLIMIT_AS, &limit);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, words[0], &actions, nullptr, words.data(), environ);
  ::setrlimit(RLIMIT_AS, &before);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "json_readers: cannot start %s\n", words[0]);
    std::exit(1);
  }
  Cost cost;
  int status = 0;
  struct rusage usage {};
  for (;;) {
    const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
    if (done == child) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(seconds)) {
      ::kill(child, SIGKILL);
      ::wait4(child, &status, 0, &usage);
      cost.over = true;
      break;
    }
    ::usleep(2000);
  }
  const auto end = std::chrono::steady_clock::now();
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  cost.wall_ms = std::chrono::duration<double, std::milli>(end - start).count();
  cost.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
  cost.peak_mib = usage.ru_maxrss / 1024.0;
  cost.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // A process that ran out of its address space dies of std::bad_alloc or says so.
  if ((WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) ||
      Read(errors).find("bad_alloc") != std::string::npos) {
    cost.over = true;
  }
  return cost;
}

// In a process of its own: one reader on one case, as seemtool does it (the whole document
// read, then parsed and applied, or imported). Exit 0 when taken, 2 when refused.
int Child(const std::string& reader, const fs::path& folder, const std::string& file,
          const std::string& document) {
  const formats::JsonRead read = reader == "rapidjson"  ? formats::ReadJson
                                 : reader == "nlohmann" ? NlohmannRead<true>
                                                        : NlohmannRead<false>;
  const std::string text = Read(folder / document);
  try {
    if (file.empty()) {
      const formats::Imported imported = formats::ImportText(text, read);
      return imported.bytes.empty() ? 1 : 0;
    }
    const formats::Patch patch = formats::ParsePatch(text, read);
    const std::string bytes = Read(folder / file);
    formats::Document target(*patch.kind);
    target.Load(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return formats::ApplyPatch(target, patch, false).Applied() ? 0 : 1;
  } catch (const formats::MalformedText&) {
    return 2;
  } catch (const formats::ConflictingText&) {
    return 2;
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string_view(argv[1]) == "--child") {
    return Child(argv[2], argv[3], argv[4], argv[5]);
  }
  std::vector<std::string> seemtools;
  int runs = 3;
  long limit_mb = 3072;
  int seconds = 120;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--seemtool") {
      seemtools.push_back(fs::absolute(argv[i + 1]).string());
    } else if (option == "-n") {
      runs = std::max(1, std::atoi(argv[i + 1]));
    } else if (option == "--limit-mb") {
      limit_mb = std::atol(argv[i + 1]);
    } else if (option == "--seconds") {
      seconds = std::atoi(argv[i + 1]);
    } else {
      std::fprintf(stderr,
                   "usage: json_readers [--seemtool PATH]... [-n RUNS] [--limit-mb MB] "
                   "[--seconds S]\n");
      return 2;
    }
  }
  const fs::path self = fs::canonical("/proc/self/exe");
  const fs::path folder =
      fs::path(fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path()) /
      ("json_readers." + std::to_string(::getpid()));
  fs::create_directories(folder);
  // The inputs are made in a process of their own: a child started from here begins its peak
  // memory at this process's, which is to stay small.
  if (const pid_t maker = ::fork(); maker == 0) {
    WriteCases(folder);
    std::_Exit(0);
  } else {
    int status = 0;
    ::waitpid(maker, &status, 0);
  }
  const std::vector<Case> cases = Cases();

  struct Contestant {
    std::string name;
    std::vector<std::string> (*command)(const Contestant&, const fs::path&, const fs::path&,
                                        const Case&);
    std::string program;
  };
  const auto in_process = [](const Contestant& c, const fs::path& me, const fs::path& dir,
                             const Case& k) {
    return std::vector<std::string>{me.string(),  "--child", c.program,
                                    dir.string(), k.file,    k.document};
  };
  const auto whole = [](const Contestant& c, const fs::path&, const fs::path& dir, const Case& k) {
    if (k.file.empty()) {
      return std::vector<std::string>{c.program, "import", (dir / k.document).string(), "-o",
                                      (dir / "out").string()};
    }
    fs::create_directories(dir / "copy");
    fs::copy_file(dir / k.file, dir / "copy" / k.file, fs::copy_options::overwrite_existing);
    return std::vector<std::string>{c.program,
                                    "apply",
                                    (dir / "copy" / k.file).string(),
                                    (dir / k.document).string(),
                                    "-o",
                                    (dir / "copy" / k.file).string()};
  };
  std::vector<Contestant> contestants = {{"RapidJSON Reader", in_process, "rapidjson"},
                                         {"nlohmann sax_parse", in_process, "nlohmann"},
                                         {"nlohmann, no offsets", in_process, "nlohmann-plain"}};
  for (const std::string& seemtool : seemtools) {
    contestants.push_back({"seemtool " + seemtool, whole, seemtool});
  }

  std::printf("limits: %ld MiB of address space, %d s; medians of %d runs\n", limit_mb, seconds,
              runs);
  for (const Case& c : cases) {
    std::printf("\n%s (%s, %.1f MB)\n", c.name.c_str(), c.document.c_str(),
                static_cast<double>(fs::file_size(folder / c.document)) / 1e6);
    for (const Contestant& contestant : contestants) {
      std::vector<double> wall, cpu, peak;
      Cost last;
      for (int run = 0; run < runs; ++run) {
        last = Run(contestant.command(contestant, self, folder, c), folder / "errors", limit_mb,
                   seconds);
        wall.push_back(last.wall_ms);
        cpu.push_back(last.cpu_ms);
        peak.push_back(last.peak_mib);
        if (last.over) break;  // once is enough to know
      }
      std::printf("  %-40s %9.1f ms wall %9.1f ms CPU %8.1f MiB peak  exit %d%s\n",
                  contestant.name.c_str(), Median(wall), Median(cpu), Median(peak), last.exit_code,
                  last.over ? "  (stopped at a limit)" : "");
      std::fflush(stdout);
    }
  }
  fs::remove_all(folder);
  return 0;
}
