#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "formats/builtin_kinds.h"
#include "formats/kind_language.h"
#include "formats/kinds.h"
#include "seemio/codes.h"
#include "seemio/file_session.h"

namespace formats {

namespace {

namespace fs = std::filesystem;

// The built-in kinds in their order, and whether each is made from a description (a reading of
// TOML) or written in code.
struct BuiltIn {
  const Format& (*make)();
  bool described;
};
constexpr std::array<BuiltIn, 8> kBuiltIns = {{{&FeatureBits, true},
                                               {&StartupOptions, true},
                                               {&LcdText, false},
                                               {&CategoryName, false},
                                               {&GprsText, false},
                                               {&GainTable, true},
                                               {&MenuTree, false},
                                               {&ColourScheme, false}}};

std::span<const Format* const> BuiltInFormats() {
  static const std::array<const Format*, kBuiltIns.size()> all = [] {
    std::array<const Format*, kBuiltIns.size()> made{};
    for (std::size_t i = 0; i < kBuiltIns.size(); ++i) made[i] = &kBuiltIns[i].make();
    return made;
  }();
  return all;
}

// The kinds read from descriptions, and those left out. A kind read once stays alive while the
// program runs, also when the folders are read anew: documents and windows hold it.
struct Described {
  std::vector<std::unique_ptr<Format>> kept;
  std::vector<const Format*> all;
  std::vector<std::pair<const Format*, std::string>> sources;
  std::vector<LeftOutKind> left_out;
  bool read = false;
  std::function<void(const LeftOutKind&)> on_left_out;
};

Described& State() {
  static Described state;
  return state;
}

// The kind names and file names of the kinds known, and whose they are in a description's
// words, kept up to date as descriptions are taken: a hundred descriptions are checked against
// each other in a hundred lookups, not ten thousand comparisons.
class KnownNames {
 public:
  void Add(const Format& kind) {
    kinds_.emplace(std::string(kind.Name()), &kind);
    for (const std::string_view name : kind.FileNames()) {
      files_.emplace(seemio::FoldedFileName(name), &kind);
    }
  }
  TakenNames Taken() const {
    TakenNames taken;
    taken.kind = [this](std::string_view name) -> std::string {
      const auto found = kinds_.find(std::string(name));
      if (found == kinds_.end()) return {};
      const std::string source = KindSource(*found->second);
      return source.empty() ? "a built-in kind's" : "already the kind of " + source;
    };
    taken.file = [this](std::string_view file_name) -> std::string {
      const auto found = files_.find(seemio::FoldedFileName(file_name));
      if (found == files_.end()) return {};
      const Format& kind = *found->second;
      const std::string source = KindSource(kind);
      return "already the " + std::string(kind.Name()) + " kind's" +
             (source.empty() ? " (built in)" : " (" + source + ")");
    };
    return taken;
  }

 private:
  std::unordered_map<std::string, const Format*> kinds_;
  std::unordered_map<std::string, const Format*> files_;
};

std::string TextOf(const fs::path& path) {
  // Read with room for its own size, not for the largest description: most are a kilobyte.
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  const std::size_t room =
      error ? kMostDescriptionBytes
            : static_cast<std::size_t>(std::clamp<std::uintmax_t>(size, 1, kMostDescriptionBytes));
  const std::vector<std::uint8_t> bytes =
      seemio::ReadWholeFile(path, room, "a description is at most 1 MiB");
  return {bytes.begin(), bytes.end()};
}

// The descriptions of one folder, by name; none where it is missing or no folder.
std::vector<fs::path> DescriptionsIn(const fs::path& folder) {
  std::vector<fs::path> paths;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return paths;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".toml") paths.push_back(it->path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

KindDescription BuiltInDescription(std::string_view name) {
  for (int i = 0; i < kBuiltInTextCount; ++i) {
    if (kBuiltInTexts[i].name != name) continue;
    try {
      return ReadDescription(kBuiltInTexts[i].text, std::string(name) + ".toml");
    } catch (const DescriptionError& error) {
      throw std::logic_error(std::string("the built-in description ") + error.what());
    }
  }
  throw std::logic_error("no built-in description of " + std::string(name));
}

std::vector<fs::path> KindFolders() {
  std::vector<fs::path> folders;
  const auto variable = [](const char* name) -> std::string {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  // An empty or relative value is not one: XDG folders are absolute, and any other is ignored.
  const auto absolute = [](const std::string& text) {
    return !text.empty() && fs::path(text).is_absolute();
  };
  std::string config = variable("XDG_CONFIG_HOME");
  if (absolute(config)) {
    folders.push_back(fs::path(config) / "ferrowyn" / "kinds");
  } else if (const std::string home = variable("HOME"); absolute(home)) {
    folders.push_back(fs::path(home) / ".config" / "ferrowyn" / "kinds");
  } else if (const std::string appdata = variable("APPDATA"); absolute(appdata)) {
    folders.push_back(fs::path(appdata) / "ferrowyn" / "kinds");
  }
  std::string data = variable("XDG_DATA_DIRS");
#ifndef _WIN32
  if (data.empty()) data = "/usr/local/share:/usr/share";
  constexpr char kSeparator = ':';
#else
  constexpr char kSeparator = ';';
#endif
  std::size_t from = 0;
  while (from <= data.size() && !data.empty()) {
    const std::size_t end = std::min(data.find(kSeparator, from), data.size());
    const std::string folder = data.substr(from, end - from);
    if (absolute(folder)) folders.push_back(fs::path(folder) / "ferrowyn" / "kinds");
    from = end + 1;
  }
  return folders;
}

namespace {

// What reading one description gave: its kind and the lines its names stand on, or the words
// that refuse it.
struct DescriptionRead {
  std::optional<KindDescription> kind;
  DescribedNames lines;
  std::string error;
};

// Reads each description on its own, on every core: reading TOML is most of the cost.
std::vector<DescriptionRead> ReadEach(
    const std::vector<std::pair<std::string, std::string>>& texts) {
  std::vector<DescriptionRead> read(texts.size());
  const auto read_from = [&](std::size_t first, std::size_t step) {
    for (std::size_t i = first; i < texts.size(); i += step) {
      try {
        read[i].kind = ReadDescription(texts[i].second, texts[i].first, {}, &read[i].lines);
      } catch (const DescriptionError& error) {
        read[i].error = error.what();
      }
    }
  };
  const std::size_t workers =
      std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 8);
  if (texts.size() < 8 || workers == 1) {
    read_from(0, 1);
  } else {
    std::vector<std::thread> threads;
    for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(read_from, w, workers);
    read_from(0, workers);
    for (std::thread& thread : threads) thread.join();
  }
  return read;
}

// Takes each description read, in order, against the built-in kinds and those taken before it.
void Take(const std::vector<std::pair<std::string, std::string>>& texts,
          std::vector<LeftOutKind> left_out) {
  Described& state = State();
  // What was read before goes: nothing outside tests reads the folders twice.
  state.kept.clear();
  state.sources.clear();
  state.all.assign(BuiltInFormats().begin(), BuiltInFormats().end());
  state.left_out = std::move(left_out);
  state.read = true;
  KnownNames known;
  for (const Format* kind : state.all) known.Add(*kind);
  std::vector<DescriptionRead> read = ReadEach(texts);
  // Taken in order, each against the names of those taken before it.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& shown = texts[i].first;
    try {
      if (!read[i].kind) throw DescriptionError(read[i].error);
      RequireNamesFree(*read[i].kind, read[i].lines, shown, known.Taken());
      auto kind = std::make_unique<Format>(std::move(*read[i].kind));
      state.sources.emplace_back(kind.get(), shown);
      known.Add(*kind);
      state.all.push_back(kind.get());
      state.kept.push_back(std::move(kind));
    } catch (const DescriptionError& error) {
      state.left_out.push_back({shown, error.what()});
    }
  }
  if (state.on_left_out) {
    for (const LeftOutKind& left : state.left_out) state.on_left_out(left);
  }
}

// Described kinds never take a built-in kind's name or file names: a lookup a built-in kind
// answers needs no description read, which most of a command's lookups are.
// The kinds written in code are tried first, then those made from their descriptions, each made
// only when a lookup comes to it, since each costs a reading of TOML. Their names differ, so
// the order finds the same kind.
const Format* BuiltInWhere(const std::function<bool(const Format&)>& matches) {
  for (const bool described : {false, true}) {
    for (const BuiltIn& built_in : kBuiltIns) {
      if (built_in.described != described) continue;
      const Format& format = built_in.make();
      if (matches(format)) return &format;
    }
  }
  return nullptr;
}

}  // namespace

void ReadDescribedKinds(const std::vector<fs::path>& folders) {
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<LeftOutKind> left_out;
  for (const fs::path& folder : folders) {
    for (const fs::path& path : DescriptionsIn(folder)) {
      const std::string shown = seemio::ShownPath(path);
      try {
        texts.emplace_back(shown, TextOf(path));
      } catch (const seemio::FileError& error) {
        left_out.push_back({shown, error.what()});
      }
    }
  }
  Take(texts, std::move(left_out));
}

void UseDescriptions(const std::vector<std::pair<std::string, std::string>>& texts) {
  Take(texts, {});
}

std::span<const Format* const> AllFormats() {
  Described& state = State();
  if (!state.read) ReadDescribedKinds(KindFolders());
  return state.all;
}

std::string KindSource(const Format& format) {
  for (const auto& [kind, source] : State().sources) {
    if (kind == &format) return source;
  }
  return {};
}

std::span<const LeftOutKind> LeftOutKinds() {
  AllFormats();
  return State().left_out;
}

std::string CheckDescriptionFile(const fs::path& path) {
  const std::string shown = seemio::ShownPath(path);
  // A description checks against every other kind, not against itself where it is read from
  // a folder already, by whatever path it is named (relative, or through a link).
  const auto same_file = [&](const std::string& source) {
    if (source == shown) return true;
    const std::optional<fs::path> read_from = seemio::PathFromUtf8(source);
    std::error_code error;
    return read_from && fs::equivalent(*read_from, path, error) && !error;
  };
  KnownNames others;
  for (const Format* kind : AllFormats()) {
    const std::string source = KindSource(*kind);
    if (!source.empty() && same_file(source)) continue;
    others.Add(*kind);
  }
  try {
    ReadDescription(TextOf(path), shown, others.Taken());
  } catch (const DescriptionError& error) {
    return error.what();
  } catch (const seemio::FileError& error) {
    return error.what();
  }
  return {};
}

void OnLeftOutKind(std::function<void(const LeftOutKind&)> listener) {
  State().on_left_out = std::move(listener);
}

const Format* FormatNamed(std::string_view name) {
  if (const Format* built_in =
          BuiltInWhere([&](const Format& format) { return format.Name() == name; })) {
    return built_in;
  }
  for (const Format* format : AllFormats()) {
    if (format->Name() == name) return format;
  }
  return nullptr;
}

const Format* FormatForFile(std::string_view file_name) {
  if (const Format* built_in =
          BuiltInWhere([&](const Format& format) { return format.Owns(file_name); })) {
    return built_in;
  }
  for (const Format* format : AllFormats()) {
    if (format->Owns(file_name)) return format;
  }
  return nullptr;
}

const Format* LooksLike(std::string_view file_name, std::size_t size, const Format& own) {
  if (const Format* named = FormatForFile(file_name)) return named == &own ? nullptr : named;
  if (own.FixedSize() == size) return nullptr;
  // Only built-in kinds have files of one size.
  for (const Format* format : BuiltInFormats()) {
    if (format != &own && format->FixedSize() == size) return format;
  }
  return nullptr;
}

}  // namespace formats
