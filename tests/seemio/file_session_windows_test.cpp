#include "seemio/file_session.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "seemio/fault_injection.h"
#include "seemio/platform.h"
#include "tests/support/error_of.h"

namespace {

namespace fs = std::filesystem;
using seemio::FileError;
using seemio::FileSession;
using seemio::SaveQuestion;
using seemio::testing::Step;
using Bytes = std::vector<std::uint8_t>;
using Names = std::set<fs::path>;

Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The system's own words for one of its error codes, as every message quotes them.
std::string Reason(DWORD code) {
  return seemio::platform::SystemError(static_cast<int>(code)).Reason();
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = fs::path(path).make_preferred().u8string();
  return std::string(text.begin(), text.end());
}

using testing_support::ErrorOf;

// A scratch folder, removed with everything in it afterwards.
class Folder {
 public:
  Folder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = fs::temp_directory_path() / ("file_session_test." + std::to_string(random()));
      if (fs::create_directory(path_)) return;
    }
    throw std::runtime_error("cannot make a scratch folder");
  }
  ~Folder() {
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
      ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  fs::path Path(const fs::path& name = {}) const { return name.empty() ? path_ : path_ / name; }
  fs::path Write(const fs::path& name, const Bytes& bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return Path(name);
  }
  Bytes Read(const fs::path& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Every entry, so that a temporary or backup file left behind shows.
  Names Entries() const {
    Names names;
    for (const auto& entry : fs::directory_iterator(path_)) names.insert(entry.path().filename());
    return names;
  }

 private:
  fs::path path_;
};

struct InjectionGuard {
  ~InjectionGuard() { seemio::testing::ClearFailures(); }
};

struct LockWaitGuard {
  explicit LockWaitGuard(std::chrono::milliseconds wait) { seemio::testing::SetLockWait(wait); }
  ~LockWaitGuard() { seemio::testing::SetLockWait(std::chrono::seconds(10)); }
};

// Holds the save lock on a file, as another save would, until it goes.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& path) {
    EXPECT_FALSE(seemio::platform::OpenForLock(path, file_));
    bool taken = false;
    EXPECT_FALSE(seemio::platform::TryLock(file_, taken));
    EXPECT_TRUE(taken);
  }
  void Release() { (void)file_.Close(); }

 private:
  seemio::platform::File file_;
};

// One way the program writes a file: a save over an old file, a save of a new one, the
// in-place change of byte 39.
struct Operation {
  const char* label;
  const char* verb;
  bool renames;
  std::function<void(const fs::path&)> run;
};

const Operation kOperations[] = {
    {"save", "save", true, [](const fs::path& path) { FileSession().Save(path, B("new bytes")); }},
    {"in-place change", "change", false,
     [](const fs::path& path) { seemio::WriteInPlace(path, 39, B("\x01")); }},
};

const struct {
  const char* label;
  Step step;
  bool renaming_only;
  const char* said;
} kSteps[] = {
    {"write", Step::kWrite, false, ""},
    {"sync", Step::kSync, false, ""},
    {"close", Step::kClose, false, ""},
    {"rename", Step::kRename, true, ""},
    {"lock", Step::kLock, false, ""},
    {"create the temporary file", Step::kCreateTemporary, true, ""},
    {"keep the attributes", Step::kKeepOwnerAndMode, true, ""},
    {"keep the extended attributes", Step::kCopyAttributes, true,
     "its extended attributes cannot be kept: "},
};

Bytes OldBytes() {
  std::string text = "the file as it was before the save\n";
  text.resize(64, '.');
  return B(text);
}

// A failure at any step, with the system's own codes for a failing disk, stops the writer with
// the system's words, leaves the old file byte for byte and nothing beside it.
TEST(WindowsStepFaults, EveryStepOfEveryWriterFailsCleanly) {
  for (const Operation& operation : kOperations) {
    for (const auto& step : kSteps) {
      if (step.renaming_only && !operation.renames) continue;
      for (const DWORD code : {ERROR_DISK_FULL, ERROR_WRITE_FAULT, ERROR_CRC}) {
        SCOPED_TRACE(std::string(operation.label) + ", " + step.label + " fails with " +
                     Reason(code));
        Folder folder;
        const fs::path path = folder.Write("target.seem", OldBytes());
        const InjectionGuard guard;
        seemio::testing::FailStep(step.step, static_cast<int>(code));
        EXPECT_EQ(ErrorOf([&] { operation.run(path); }), std::string("Could not ") +
                                                             operation.verb + " " + Utf8(path) +
                                                             ": " + step.said + Reason(code));
        EXPECT_EQ(folder.Read("target.seem"), OldBytes());
        EXPECT_EQ(folder.Entries(), Names{"target.seem"});
      }
    }
  }
}

TEST(WindowsStepFaults, FailedSaveOfANewFileLeavesNoFile) {
  for (const Step step :
       {Step::kCreateTemporary, Step::kWrite, Step::kSync, Step::kClose, Step::kRename}) {
    Folder folder;
    const InjectionGuard guard;
    seemio::testing::FailStep(step, ERROR_DISK_FULL);
    EXPECT_EQ(ErrorOf([&] { FileSession().Save(folder.Path("new.seem"), B("x")); }),
              "Could not save " + Utf8(folder.Path("new.seem")) + ": " + Reason(ERROR_DISK_FULL));
    EXPECT_EQ(folder.Entries(), Names{});
  }
}

// The system's words are its own, without the full stop the error report adds.
TEST(WindowsMessages, ReasonsAreTheSystemsWordsWithoutAFullStop) {
  for (const DWORD code : {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_DISK_FULL}) {
    const std::string reason = Reason(code);
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason.back(), '.');
    EXPECT_EQ(reason.find('\n'), std::string::npos);
    EXPECT_NE(reason, "error " + std::to_string(code));
  }
}

// A save over a file puts a new file in its place in one step: a reader that opened the old
// file before keeps reading the old bytes whole, the name gets the new bytes, and another
// name of the old file (a hard link) keeps the old ones. Nothing is left beside it.
TEST(WindowsSave, ReplacesTheOldFileInOneStep) {
  Folder folder;
  const fs::path path = folder.Write("f.seem", OldBytes());
  ASSERT_TRUE(::CreateHardLinkW(folder.Path("other name.seem").c_str(), path.c_str(), nullptr));
  const HANDLE reader = ::CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  FileSession session;
  session.Read(path, 1024);
  EXPECT_TRUE(session.Save(path, B("new bytes")));
  char buffer[128];
  DWORD got = 0;
  EXPECT_TRUE(::ReadFile(reader, buffer, sizeof buffer, &got, nullptr));
  EXPECT_EQ(Bytes(buffer, buffer + got), OldBytes());
  ::CloseHandle(reader);
  EXPECT_EQ(folder.Read("f.seem"), B("new bytes"));
  EXPECT_EQ(folder.Read("other name.seem"), OldBytes());
  EXPECT_EQ(folder.Entries(), (Names{"f.seem", "other name.seem"}));
}

// The attributes a person set stay: a hidden file saved is still hidden.
TEST(WindowsSave, KeepsTheOldFilesAttributes) {
  Folder folder;
  const fs::path path = folder.Write("f.seem", OldBytes());
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_TRUE(FileSession().Save(path, B("new")));
  EXPECT_EQ(::GetFileAttributesW(path.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(folder.Read("f.seem"), B("new"));
  EXPECT_EQ(folder.Entries(), Names{"f.seem"});
}

// A file marked read-only, and a file another program holds open without letting others
// write to it, are refused by every writer in the system's words; the file stays as it was.
TEST(WindowsSave, ReadOnlyAndLockedFilesAreRefusedInTheSystemsWords) {
  for (const Operation& operation : kOperations) {
    SCOPED_TRACE(operation.label);
    Folder folder;
    const fs::path path = folder.Write("f.seem", OldBytes());
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(ErrorOf([&] { operation.run(path); }), std::string("Could not ") + operation.verb +
                                                         " " + Utf8(path) + ": " +
                                                         Reason(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(folder.Read("f.seem"), OldBytes());

    const HANDLE holder = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ErrorOf([&] { operation.run(path); }), std::string("Could not ") + operation.verb +
                                                         " " + Utf8(path) + ": " +
                                                         Reason(ERROR_SHARING_VIOLATION));
    ::CloseHandle(holder);
    EXPECT_EQ(folder.Read("f.seem"), OldBytes());
    EXPECT_EQ(folder.Entries(), Names{"f.seem"});
  }
}

// The save lock is a Windows file lock: a save waits for another's, then gives up saying so.
// The lock keeps no reader out.
TEST(WindowsSaveLock, WaitsForAnotherSaveAndGivesUpOnALockHeldTooLong) {
  Folder folder;
  const fs::path path = folder.Write("f.seem", B("old"));
  const LockWaitGuard wait(std::chrono::milliseconds(300));
  HeldLock holder(path);
  EXPECT_EQ(seemio::ReadWholeFile(path, 64), B("old"));
  EXPECT_EQ(ErrorOf([&] { FileSession().Save(path, B("new")); }),
            "Could not save " + Utf8(path) +
                ": another program has kept it locked for more than 300 milliseconds; try again "
                "when it has finished");
  EXPECT_EQ(folder.Read("f.seem"), B("old"));

  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    holder.Release();
  });
  EXPECT_TRUE(FileSession().Save(path, B("new")));
  release.join();
  EXPECT_EQ(folder.Read("f.seem"), B("new"));
  EXPECT_EQ(folder.Entries(), Names{"f.seem"});
}

// Two read-modify-save cycles at once, round after round: exactly one change lands, and none is
// lost while both report success. ReplaceFileW takes two steps, the old file moved aside under
// its backup name and then the new one into its place; a save that meets the name empty between
// them creates the file or fails, and the first save may then fail in the system's words, its
// old file kept whole under the backup name beside. Windows' rename that keeps the name (POSIX
// semantics) would close that gap; wine has none to test it with.
TEST(WindowsSaveLock, TwoSavesAtOnceNeverLoseAChange) {
  Folder folder;
  const fs::path path = folder.Write("shared.seem", {});
  int failed_rounds = 0;
  for (int round = 0; round < 50; ++round) {
    const Bytes before = folder.Read("shared.seem");
    // A spin, not std::barrier: the mingw-w64 C++ library's atomic wait, under std::barrier,
    // can miss its wake-up and leave a thread waiting for ever.
    std::atomic<int> read_count = 0;
    bool saved[2] = {};
    std::string failure[2];
    const auto cycle = [&](int who) {
      FileSession session;
      Bytes bytes = session.Read(path, 1 << 20);
      ++read_count;
      while (read_count < 2) std::this_thread::yield();
      bytes.push_back(static_cast<std::uint8_t>('a' + who));
      FileSession::SaveOptions options;
      options.confirm = [](SaveQuestion) { return false; };
      failure[who] = ErrorOf([&] { saved[who] = session.Save(path, bytes, options); });
    };
    std::thread first(cycle, 0);
    std::thread second(cycle, 1);
    first.join();
    second.join();
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_NE(saved[0], saved[1]);
    const int landed = saved[0] ? 0 : 1;
    ASSERT_EQ(failure[landed], "");
    Bytes expected = before;
    expected.push_back(static_cast<std::uint8_t>('a' + landed));
    ASSERT_EQ(folder.Read("shared.seem"), expected);
    if (!failure[1 - landed].empty()) {
      ++failed_rounds;
      ASSERT_EQ(failure[1 - landed].rfind("Could not save " + Utf8(path) + ": ", 0), 0u)
          << failure[1 - landed];
    }
    // Anything beside it is an old file kept whole; taken away for the next round.
    for (const fs::path& name : folder.Entries()) {
      if (name == "shared.seem") continue;
      ASSERT_EQ(folder.Read(name), before) << name;
      fs::remove(folder.Path(name));
    }
  }
  EXPECT_EQ(folder.Entries(), Names{"shared.seem"});
  // The gap is narrow: most rounds go as on POSIX.
  EXPECT_LT(failed_rounds, 10);
}

// The in-place change takes the save lock here too: started while a save is between its
// changed-on-disk check and its rename, it waits for the save, then goes into the file the
// save put in place.
TEST(WindowsSaveLock, AChangeDuringASaveWaitsAndGoesIntoTheNewFile) {
  Folder folder;
  const fs::path path = folder.Write("004a.seem", Bytes(64, 0x02));
  FileSession session;
  Bytes mine = session.Read(path, 64);
  mine[42] = 1;

  const std::thread::id saving = std::this_thread::get_id();
  std::atomic<bool> change_waits = false;
  std::atomic<bool> change_done = false;
  std::string change_error;
  std::thread change;
  seemio::testing::SetBeforeStepHook([&](Step step) {
    if (std::this_thread::get_id() != saving) {
      if (step == Step::kLock) change_waits = true;
      return;
    }
    if (step != Step::kRename || change.joinable()) return;
    change = std::thread([&] {
      change_error = ErrorOf([&] { seemio::WriteInPlace(path, 39, B("\x01")); });
      change_done = true;
    });
    while (!change_waits && !change_done) std::this_thread::yield();
  });
  FileSession::SaveOptions refuse;
  refuse.confirm = [](SaveQuestion) { return false; };
  const bool saved = session.Save(path, mine, refuse);
  if (change.joinable()) change.join();
  seemio::testing::SetBeforeStepHook({});

  EXPECT_TRUE(saved);
  EXPECT_TRUE(change_waits);
  EXPECT_EQ(change_error, "");
  Bytes expected = mine;
  expected[39] = 1;
  EXPECT_EQ(folder.Read("004a.seem"), expected);
  EXPECT_EQ(folder.Entries(), Names{"004a.seem"});
}

// Names that are not ASCII, for the folder and the file, are read, saved over, changed in
// place and named in messages as they are.
TEST(WindowsNames, NamesThatAreNotAsciiWorkEverywhere) {
  for (const char8_t* name : {u8"café.seem", u8"Привет", u8"日本"}) {
    Folder folder;
    const fs::path inner = folder.Path(fs::path(u8"Привет 日本 café"));
    fs::create_directory(inner);
    const fs::path path = inner / fs::path(name);
    SCOPED_TRACE(Utf8(path));
    std::ofstream(path, std::ios::binary) << "old";
    FileSession session;
    EXPECT_EQ(session.Read(path, 64), B("old"));
    EXPECT_TRUE(session.Save(path, B("new")));
    seemio::WriteInPlace(path, 0, B("N"));
    EXPECT_EQ(seemio::ReadWholeFile(path, 64), B("New"));
    EXPECT_EQ(Names(fs::directory_iterator(inner), {}).size(), 1u);
    const fs::path missing = inner / fs::path(std::u8string(name) + u8"-missing");
    EXPECT_EQ(ErrorOf([&] { FileSession().Read(missing, 64); }),
              "Could not read " + Utf8(missing) + ": " + Reason(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(seemio::PathToUtf8(path.filename()),
              std::string(reinterpret_cast<const char*>(name)));
  }
}

// A device is written as a stream where a stream is allowed, and refused as not a regular
// file elsewhere; a folder is refused as a folder; a missing folder in the system's words.
TEST(WindowsSave, DevicesFoldersAndMissingFolders) {
  Folder folder;
  FileSession::SaveOptions stream;
  stream.allow_stream = true;
  EXPECT_TRUE(FileSession().Save("NUL", B("bytes"), stream));
  EXPECT_EQ(ErrorOf([&] { FileSession().Save("NUL", B("bytes")); }),
            "Could not save NUL: it is not a regular file");
  EXPECT_EQ(ErrorOf([&] { seemio::ReadWholeFile("NUL", 64); }),
            "Could not read NUL: it is not a regular file");
  EXPECT_EQ(ErrorOf([&] { FileSession().Save(folder.Path(), B("bytes")); }),
            "Could not save " + Utf8(folder.Path()) + ": it is a folder, not a file");
  const fs::path lost = folder.Path("missing") / "f.seem";
  const std::string error = ErrorOf([&] { FileSession().Save(lost, B("bytes")); });
  EXPECT_TRUE(error == "Could not save " + Utf8(lost) + ": " + Reason(ERROR_PATH_NOT_FOUND) ||
              error == "Could not save " + Utf8(lost) + ": " + Reason(ERROR_FILE_NOT_FOUND))
      << error;
  EXPECT_EQ(folder.Entries(), Names{});
}

}  // namespace
