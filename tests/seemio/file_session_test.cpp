#include "seemio/file_session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "seemio/fault_injection.h"
#include "seemio/file_buffer.h"
#include "seemio/platform.h"
#include "tests/support/error_of.h"
#include "tests/support/file_flags.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using seemio::FileError;
using seemio::FileSession;
using seemio::SaveQuestion;
using seemio::testing::Step;
using Bytes = std::vector<std::uint8_t>;
using Names = std::set<std::string>;

Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string Reason(int error) { return std::strerror(error); }

using testing_support::ErrorOf;

using Folder = testing_support::ScratchFolder;

// Writes `bytes` in place of the file at `path` the way another program's atomic save does:
// a new file renamed over it.
void ReplaceByRename(const fs::path& path, const Bytes& bytes) {
  const fs::path other = path.string() + ".other";
  std::ofstream(other, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  fs::rename(other, path);
}

// Answers a save's questions in turn (no once the answers run out) and records them.
struct Asker {
  explicit Asker(std::vector<bool> given = {}) : answers(std::move(given)) {}

  std::vector<bool> answers;
  std::vector<SaveQuestion> asked;

  FileSession::SaveOptions Options() {
    FileSession::SaveOptions options;
    options.confirm = [this](SaveQuestion question) {
      asked.push_back(question);
      return asked.size() <= answers.size() && answers[asked.size() - 1];
    };
    return options;
  }
};

struct FileId {
  dev_t device;
  ino_t inode;
  bool operator==(const FileId&) const = default;
};

FileId IdOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return {status.st_dev, status.st_ino};
}

// A save of `bytes` over `path` on a thread of its own, answering questions with `asker`,
// so that a test can act while it waits for a lock.
class BackgroundSave {
 public:
  BackgroundSave(FileSession& session, const fs::path& path, const Bytes& bytes, Asker& asker)
      : thread_([&session, path, bytes, &asker, this] {
          saved_ = session.Save(path, bytes, asker.Options());
          done_ = true;
        }) {}
  ~BackgroundSave() {
    if (thread_.joinable()) thread_.join();
  }
  bool Done() const { return done_; }
  // Waits for the save to end; whether it saved.
  bool Saved() {
    thread_.join();
    return saved_;
  }

 private:
  std::atomic<bool> done_ = false;
  bool saved_ = true;
  std::thread thread_;
};

// Holds the exclusive advisory lock on a file, as another save would, until it goes.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~HeldLock() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Restores the lock wait a test shortened.
struct LockWaitGuard {
  explicit LockWaitGuard(std::chrono::milliseconds wait) { seemio::testing::SetLockWait(wait); }
  ~LockWaitGuard() { seemio::testing::SetLockWait(std::chrono::seconds(10)); }
};

struct InjectionGuard {
  ~InjectionGuard() { seemio::testing::ClearFailures(); }
};

// Removes a step hook a test set, once the threads it watches have ended.
struct StepHookGuard {
  ~StepHookGuard() { seemio::testing::SetBeforeStepHook({}); }
};

TEST(FileSession, ReadMakesTheFileTheSessionsOwnAndAFailedReadChangesNothing) {
  Folder folder;
  FileSession session;
  EXPECT_FALSE(session.HasFile());
  const fs::path path = folder.Write("a.seem", B("abc"));
  EXPECT_EQ(session.Read(path, 8), B("abc"));
  EXPECT_TRUE(session.HasFile());
  EXPECT_EQ(session.Path(), path);
  EXPECT_EQ(Bytes(session.Bytes().begin(), session.Bytes().end()), B("abc"));

  // Every refused read names the file; the session keeps the file it had.
  ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
  fs::create_directory(folder.Path("folder.seem"));
  const std::string big = folder.Write("big", B("12345")).native();
  const std::string missing = folder.Path("missing").native();
  const std::string fifo = folder.Path("fifo").native();
  const std::string dir = folder.Path("folder.seem").native();
  const struct {
    std::string path;
    std::string expected;
  } refused[] = {
      {big, big + " is 5 bytes; this editor opens files of at most 4 bytes"},
      {missing, "Could not read " + missing + ": " + Reason(ENOENT)},
      {"", "Could not read: the file name is empty"},
      {dir, "Could not read " + dir + ": it is a folder, not a file"},
      {fifo, "Could not read " + fifo + ": it is not a regular file"},
      {"/dev/zero", "Could not read /dev/zero: it is not a regular file"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ErrorOf([&] { session.Read(c.path, 4); }), c.expected);
    EXPECT_EQ(session.Path(), path);
    EXPECT_EQ(Bytes(session.Bytes().begin(), session.Bytes().end()), B("abc"));
  }
}

// A save writes exactly the bytes it is given: an editor gives its file's own length, so a
// change its buffer holds past that length never reaches the file.
TEST(SaveWrites, ExactlyTheBytesGivenAndNothingBeside) {
  Folder folder;
  seemio::TFileBuffer buffer(8);
  ASSERT_TRUE(buffer.Assign(Bytes{1, 2, 3, 4, 5}));
  ASSERT_TRUE(buffer.Assign(Bytes{9, 8}));
  buffer.Put(4, 0x77);
  EXPECT_TRUE(FileSession().Save(folder.Path("out"), buffer.Contents()));
  EXPECT_EQ(folder.Read("out"), (Bytes{9, 8}));

  // An empty file is a file.
  EXPECT_TRUE(FileSession().Save(folder.Path("empty"), seemio::TFileBuffer(8).Contents()));
  EXPECT_TRUE(fs::is_regular_file(folder.Path("empty")));
  EXPECT_EQ(fs::file_size(folder.Path("empty")), 0u);

  // A longer file is replaced whole, and no temporary file stays beside it.
  folder.Write("r.seem", Bytes(100, 'x'));
  EXPECT_TRUE(FileSession().Save(folder.Path("r.seem"), Bytes{0x00, 0x00, 0xFF}));
  EXPECT_EQ(folder.Read("r.seem"), (Bytes{0x00, 0x00, 0xFF}));
  EXPECT_EQ(folder.Entries(), (Names{"empty", "out", "r.seem"}));
}

// Every refused save names the file and creates, replaces or removes nothing.
TEST(SaveWrites, ARefusedSaveNamesTheFileAndLeavesNoTrace) {
  Folder folder;
  fs::create_directory(folder.Path("dir.seem"));
  ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
  const std::string dir = folder.Path("dir.seem").native();
  const std::string fifo = folder.Path("fifo").native();
  const std::string in_missing = folder.Path("no/such/folder/x.seem").native();
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {dir, "Could not save " + dir + ": it is a folder, not a file"},
      {fifo, "Could not save " + fifo + ": it is not a regular file"},
      {in_missing, "Could not save " + in_missing + ": " + Reason(ENOENT)},
      {"/dev/null", "Could not save /dev/null: it is not a regular file"},
      {"", "Could not save: the file name is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ErrorOf([&] { FileSession().Save(c.path, Bytes{1}); }), c.expected);
  }
  EXPECT_EQ(folder.Tree(), (Names{"dir.seem", "fifo"}));
}

// Two read-modify-save cycles on one file at once, each with its own session, round after
// round: every change either lands or is refused as changed on disk; none is ever lost while
// both report success.
TEST(SaveLock, TwoSavesAtOnceNeverLoseAChange) {
  Folder folder;
  const fs::path path = folder.Write("shared.seem", {});
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    const Bytes before = folder.Read("shared.seem");
    std::barrier both_read(2);
    bool saved[2] = {};
    std::vector<SaveQuestion> asked[2];
    std::string failure[2];
    const auto cycle = [&](int who) {
      FileSession session;
      Bytes bytes = session.Read(path, 1 << 20);
      both_read.arrive_and_wait();
      bytes.push_back(static_cast<std::uint8_t>('a' + who));
      FileSession::SaveOptions options;
      options.confirm = [&](SaveQuestion question) {
        asked[who].push_back(question);
        return false;
      };
      failure[who] = ErrorOf([&] { saved[who] = session.Save(path, bytes, options); });
    };
    std::thread first(cycle, 0);
    std::thread second(cycle, 1);
    first.join();
    second.join();

    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(failure[0], "");
    ASSERT_EQ(failure[1], "");
    // Both read the same bytes, so once one landed the other finds the file changed.
    ASSERT_NE(saved[0], saved[1]);
    const int landed = saved[0] ? 0 : 1;
    Bytes expected = before;
    expected.push_back(static_cast<std::uint8_t>('a' + landed));
    ASSERT_EQ(folder.Read("shared.seem"), expected);
    ASSERT_TRUE(asked[landed].empty());
    ASSERT_EQ(asked[1 - landed], std::vector{SaveQuestion::kChangedOnDisk});
  }
  EXPECT_EQ(folder.Entries(), Names{"shared.seem"});
}

// A save that finds the file locked waits, then checks what the file holds once the lock is
// its own: the other save's bytes, whether that one changed the file in place or renamed a new
// one over it.
TEST(SaveLock, ASaveThatWaitedSeesWhatTheHolderWrote) {
  for (const bool by_rename : {false, true}) {
    SCOPED_TRACE(by_rename ? "replaced by a rename" : "changed in place");
    Folder folder;
    const fs::path path = folder.Write("f.seem", B("read"));
    FileSession session;
    session.Read(path, 64);
    HeldLock holder(path);
    Asker asker;
    BackgroundSave saver(session, path, B("mine"), asker);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(saver.Done());
    EXPECT_EQ(folder.Read("f.seem"), B("read"));
    if (by_rename) {
      ReplaceByRename(path, B("theirs"));
    } else {
      folder.Write("f.seem", B("theirs"));
    }
    holder.Release();
    EXPECT_FALSE(saver.Saved());
    EXPECT_EQ(asker.asked, std::vector{SaveQuestion::kChangedOnDisk});
    EXPECT_EQ(folder.Read("f.seem"), B("theirs"));
    EXPECT_EQ(folder.Entries(), Names{"f.seem"});
  }
}

// A save waiting on a file that another save then renamed a new file over holds, once it gets
// it, the lock of a file no name leads to: it must wait again for the new file's lock, here
// held by a third save that changes it.
TEST(SaveLock, AWaitingSaveLocksTheFileThatTookTheNameMeanwhile) {
  Folder folder;
  const fs::path path = folder.Write("f.seem", B("same"));
  FileSession session;
  session.Read(path, 64);
  HeldLock first(path);
  Asker asker;
  BackgroundSave saver(session, path, B("mine"), asker);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ReplaceByRename(path, B("same"));
  HeldLock third(path);
  first.Release();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(saver.Done());
  folder.Write("f.seem", B("theirs"));
  third.Release();
  EXPECT_FALSE(saver.Saved());
  EXPECT_EQ(asker.asked, std::vector{SaveQuestion::kChangedOnDisk});
  EXPECT_EQ(folder.Read("f.seem"), B("theirs"));
  EXPECT_EQ(folder.Entries(), Names{"f.seem"});
}

TEST(SaveLock, GivesUpOnALockHeldTooLong) {
  Folder folder;
  const fs::path path = folder.Write("f.seem", B("old"));
  const LockWaitGuard wait(std::chrono::milliseconds(300));
  HeldLock holder(path);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf([&] { FileSession().Save(path, B("new")); }),
            "Could not save " + path.native() +
                ": another program has kept it locked for more than 300 milliseconds; try again "
                "when it has finished");
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_EQ(folder.Read("f.seem"), B("old"));
  EXPECT_EQ(folder.Entries(), Names{"f.seem"});
}

// A question waits for a person: no lock is held meanwhile. A yes holds only for what the
// file held when it was given; changed again since, the question is asked again.
TEST(SaveLock, QuestionsAreAskedUnlockedAndAskedAgainWhenTheFileChangesMeanwhile) {
  Folder folder;
  const fs::path path = folder.Write("f.seem", B("read"));
  FileSession session;
  session.Read(path, 64);
  folder.Write("f.seem", B("theirs 1"));
  int asked = 0;
  bool unlocked = true;
  FileSession::SaveOptions options;
  options.confirm = [&](SaveQuestion question) {
    EXPECT_EQ(question, SaveQuestion::kChangedOnDisk);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    unlocked = unlocked && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    if (++asked == 1) folder.Write("f.seem", B("theirs 2"));
    return true;
  };
  EXPECT_TRUE(session.Save(path, B("mine"), options));
  EXPECT_TRUE(unlocked);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(folder.Read("f.seem"), B("mine"));
}

// Which file a save replaces decides what it asks: its own file only when another program
// changed it, any other existing file always. The session's own file is known by identity,
// through symbolic and hard links.
TEST(SaveQuestions, AskBeforeReplacingAChangedOwnFileOrAnyOtherFile) {
  using enum SaveQuestion;
  const struct {
    const char* label;
    // Prepares the folder after read.seem was read and gives the name to save to.
    std::function<std::string(Folder&)> arrange;
    std::vector<SaveQuestion> expected;
  } cases[] = {
      {"own file, unchanged", [](Folder&) { return "read.seem"; }, {}},
      {"own file, changed in place",
       [](Folder& f) {
         f.Write("read.seem", B("theirs"));
         return "read.seem";
       },
       {kChangedOnDisk}},
      {"own file, same bytes but longer",
       [](Folder& f) {
         f.Write("read.seem", B("read!"));
         return "read.seem";
       },
       {kChangedOnDisk}},
      {"own file, replaced by another program's save",
       [](Folder& f) {
         ReplaceByRename(f.Path("read.seem"), B("theirs"));
         return "read.seem";
       },
       {kChangedOnDisk}},
      {"own file through a symbolic link, unchanged",
       [](Folder& f) {
         fs::create_symlink("read.seem", f.Path("link.seem"));
         return "link.seem";
       },
       {}},
      {"own file through a symbolic link, changed",
       [](Folder& f) {
         fs::create_symlink("read.seem", f.Path("link.seem"));
         f.Write("read.seem", B("theirs"));
         return "link.seem";
       },
       {kChangedOnDisk}},
      {"own file through a hard link, changed",
       [](Folder& f) {
         fs::create_hard_link(f.Path("read.seem"), f.Path("hard.seem"));
         f.Write("read.seem", B("theirs"));
         return "hard.seem";
       },
       {kChangedOnDisk}},
      {"another file",
       [](Folder& f) {
         f.Write("precious.txt", B("precious"));
         return "precious.txt";
       },
       {kReplacesOtherFile}},
      {"another file with the same bytes",
       [](Folder& f) {
         f.Write("copy.seem", B("read"));
         return "copy.seem";
       },
       {kReplacesOtherFile}},
      {"a symbolic link to another file",
       [](Folder& f) {
         f.Write("precious.txt", B("precious"));
         fs::create_symlink("precious.txt", f.Path("link.seem"));
         return "link.seem";
       },
       {kReplacesOtherFile}},
      {"no file there", [](Folder&) { return "new.seem"; }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Folder folder;
    FileSession session;
    session.Read(folder.Write("read.seem", B("read")), 64);
    const std::string name = c.arrange(folder);
    const fs::path target = folder.Path(name);
    const bool existed = fs::exists(target);
    const Bytes held = existed ? folder.Read(name) : Bytes{};

    Asker refuse;
    EXPECT_EQ(session.Save(target, B("mine"), refuse.Options()), c.expected.empty());
    EXPECT_EQ(refuse.asked, c.expected);
    if (!c.expected.empty()) {
      EXPECT_EQ(folder.Read(name), held);
      EXPECT_EQ(session.Path(), folder.Path("read.seem"));
      Asker accept({true});
      EXPECT_TRUE(session.Save(target, B("mine"), accept.Options()));
      EXPECT_EQ(accept.asked, c.expected);
    }
    EXPECT_EQ(folder.Read(name), B("mine"));
    EXPECT_EQ(session.Path(), target);
  }
}

// The session's file is the one last read or saved: after a save to B, another program's
// change to B is caught, and the file read before is now another file.
TEST(SaveQuestions, TheFileLastSavedIsTheSessionsOwn) {
  using enum SaveQuestion;
  Folder folder;
  const fs::path a = folder.Write("a.seem", B("a"));
  const fs::path b = folder.Write("b.seem", B("b"));
  FileSession session;
  session.Read(a, 64);

  Asker yes({true});
  EXPECT_TRUE(session.Save(b, B("saved"), yes.Options()));
  EXPECT_EQ(yes.asked, std::vector{kReplacesOtherFile});
  EXPECT_EQ(session.Path(), b);
  EXPECT_EQ(Bytes(session.Bytes().begin(), session.Bytes().end()), B("saved"));

  Asker unchanged;
  EXPECT_TRUE(session.Save(b, B("saved again"), unchanged.Options()));
  EXPECT_TRUE(unchanged.asked.empty());

  folder.Write("b.seem", B("theirs"));
  Asker no;
  EXPECT_FALSE(session.Save(b, B("mine"), no.Options()));
  EXPECT_EQ(no.asked, std::vector{kChangedOnDisk});
  EXPECT_EQ(folder.Read("b.seem"), B("theirs"));

  Asker other;
  EXPECT_FALSE(session.Save(a, B("mine"), other.Options()));
  EXPECT_EQ(other.asked, std::vector{kReplacesOtherFile});

  // Written by other means, then settled: the session's own again.
  session.Settle(a, B("a"));
  Asker settled;
  EXPECT_TRUE(session.Save(a, B("mine"), settled.Options()));
  EXPECT_TRUE(settled.asked.empty());

  session.Forget();
  EXPECT_FALSE(session.HasFile());
  Asker forgotten;
  EXPECT_FALSE(session.Save(a, B("new"), forgotten.Options()));
  EXPECT_EQ(forgotten.asked, std::vector{kReplacesOtherFile});
  EXPECT_EQ(folder.Read("a.seem"), B("mine"));

  // No one to ask: both questions are taken as yes.
  EXPECT_TRUE(FileSession().Save(a, B("plain")));
  EXPECT_EQ(folder.Read("a.seem"), B("plain"));
  EXPECT_EQ(folder.Entries(), (Names{"a.seem", "b.seem"}));
}

// The session's own file is known by identity: through a symbolic link to it, or read
// through one, a change is still a change of the file read.
TEST(SaveQuestions, ChangedOnDiskTellsAChangeOfTheSessionsOwnFile) {
  const struct {
    const char* label;
    std::function<std::string(Folder&)> arrange;
    bool changed;
    const char* read_from = "read.seem";
  } cases[] = {
      {"unchanged", [](Folder&) { return "read.seem"; }, false},
      {"a byte changed",
       [](Folder& f) {
         f.Write("read.seem", B("reaD"));
         return "read.seem";
       },
       true},
      {"grown",
       [](Folder& f) {
         f.Write("read.seem", B("read!"));
         return "read.seem";
       },
       true},
      {"cut",
       [](Folder& f) {
         f.Write("read.seem", B("rea"));
         return "read.seem";
       },
       true},
      {"emptied",
       [](Folder& f) {
         f.Write("read.seem", {});
         return "read.seem";
       },
       true},
      {"replaced by a rename",
       [](Folder& f) {
         ReplaceByRename(f.Path("read.seem"), B("read"));
         return "read.seem";
       },
       false},
      {"replaced by a rename, changed",
       [](Folder& f) {
         ReplaceByRename(f.Path("read.seem"), B("reaD"));
         return "read.seem";
       },
       true},
      {"made a folder",
       [](Folder& f) {
         fs::remove(f.Path("read.seem"));
         fs::create_directory(f.Path("read.seem"));
         return "read.seem";
       },
       true},
      {"another file",
       [](Folder& f) {
         f.Write("other.seem", B("other"));
         return "other.seem";
       },
       false},
      {"another file, the file read changed",
       [](Folder& f) {
         f.Write("other.seem", B("other"));
         f.Write("read.seem", B("reaD"));
         return "other.seem";
       },
       false},
      {"no file there", [](Folder&) { return "missing.seem"; }, false},
      {"a link to the file read, unchanged", [](Folder&) { return "link.seem"; }, false},
      {"a link to the file read, changed",
       [](Folder& f) {
         f.Write("read.seem", B("reaD"));
         return "link.seem";
       },
       true},
      {"read through the link, changed",
       [](Folder& f) {
         f.Write("read.seem", B("reaD"));
         return "read.seem";
       },
       true, "link.seem"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Folder folder;
    folder.Write("read.seem", B("read"));
    fs::create_symlink("read.seem", folder.Path("link.seem"));
    FileSession session;
    session.Read(folder.Path(c.read_from), 64);
    EXPECT_EQ(session.ChangedOnDisk(folder.Path(c.arrange(folder))), c.changed);
  }
  Folder folder;
  EXPECT_FALSE(FileSession().ChangedOnDisk(folder.Write("f", B("x"))));
}

// A save writes through a chain of symbolic links to the file at its end and keeps every
// link; a link that points nowhere is followed and its file created. A loop, or a folder that
// does not exist, is refused with the system's reason and nothing is written.
TEST(SaveThroughLinks, FollowsEveryLinkToTheFileAtTheEnd) {
  const struct {
    const char* label;
    std::vector<std::pair<std::string, std::string>> links;  // name, text ("@" the folder)
    std::string save_to;
    std::string lands_in;  // empty when refused
    std::string reason;
  } cases[] = {
      {"a link to a file", {{"link", "target.seem"}}, "link", "target.seem", ""},
      {"a dangling link", {{"link", "new.seem"}}, "link", "new.seem", ""},
      {"a dangling link with an absolute name", {{"link", "@/abs.seem"}}, "link", "abs.seem", ""},
      {"a dangling link, relative to its own folder",
       {{"sub/link", "../made.seem"}},
       "sub/link",
       "made.seem",
       ""},
      {"a chain of links ending nowhere", {{"a", "b"}, {"b", "sub/c.seem"}}, "a", "sub/c.seem", ""},
      {"a chain through a folder link",
       {{"dir", "sub"}, {"link", "dir/d.seem"}},
       "link",
       "sub/d.seem",
       ""},
      {"a dangling link into a missing folder",
       {{"link", "nowhere/x.seem"}},
       "link",
       "",
       Reason(ENOENT)},
      {"a loop of two links", {{"a", "b"}, {"b", "a"}}, "a", "", Reason(ELOOP)},
      {"a link to itself", {{"self", "self"}}, "self", "", Reason(ELOOP)},
      {"a link to a folder", {{"link", "sub"}}, "link", "", "it is a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Folder folder;
    fs::create_directory(folder.Path("sub"));
    folder.Write("target.seem", B("old"));
    for (const auto& [name, text] : c.links) {
      std::string resolved = text;
      if (resolved.starts_with('@')) resolved = folder.Path().native() + resolved.substr(1);
      fs::create_symlink(resolved, folder.Path(name));
    }
    Names expected = folder.Tree();
    const std::string error =
        ErrorOf([&] { EXPECT_TRUE(FileSession().Save(folder.Path(c.save_to), B("new"))); });
    if (c.lands_in.empty()) {
      EXPECT_EQ(error, "Could not save " + folder.Path(c.save_to).native() + ": " + c.reason);
      EXPECT_EQ(folder.Read("target.seem"), B("old"));
    } else {
      EXPECT_EQ(error, "");
      EXPECT_EQ(folder.Read(c.lands_in), B("new"));
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.Path(c.lands_in))));
      expected.insert(c.lands_in);
    }
    // Every link stays a link; nothing else is created.
    EXPECT_EQ(folder.Tree(), expected);
    for (const auto& [name, text] : c.links) {
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.Path(name)))) << name;
    }
  }
}

// What a stream leads to: the test's standard output, redirected for the test.
class RedirectedOutput {
 public:
  explicit RedirectedOutput(const fs::path& to) {
    std::fflush(stdout);
    saved_ = ::dup(1);
    const int fd = ::open(to.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ::dup2(fd, 1);
    ::close(fd);
  }
  ~RedirectedOutput() {
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
  }

 private:
  int saved_;
};

// A path that names one of the program's own descriptors is written to that descriptor, which
// appends when it was opened for appending, as `seemtool ... -o /dev/stdout >> log` opens it.
// The file behind it is never reopened or replaced.
TEST(StreamSaves, OwnDescriptorsAreWrittenToNotReplaced) {
  const std::string pid = std::to_string(::getpid());
  Folder folder;
  fs::create_symlink("/dev/stdout", folder.Path("out"));
  const std::string names[] = {
      "/dev/stdout",
      "/dev/fd/1",
      "/proc/self/fd/1",
      "/proc/" + pid + "/fd/1",
      "/proc/thread-self/fd/1",
      folder.Path("out").native(),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const fs::path log = folder.Write("log", B("old line\n"));
    const FileId before = IdOf(log);
    FileSession session;
    FileSession::SaveOptions stream;
    stream.allow_stream = true;
    std::string refused;
    std::string error;
    bool saved = false;
    {
      const RedirectedOutput redirected(log);
      refused = ErrorOf([&] { session.Save(name, B("new line\n")); });
      error = ErrorOf([&] { saved = session.Save(name, B("new line\n"), stream); });
    }
    EXPECT_EQ(refused, "Could not save " + name + ": it is not a regular file");
    EXPECT_EQ(error, "");
    EXPECT_TRUE(saved);
    EXPECT_EQ(folder.Read("log"), B("old line\nnew line\n"));
    EXPECT_EQ(IdOf(log), before);
    EXPECT_FALSE(session.HasFile());
    EXPECT_EQ(folder.Entries(), (Names{"log", "out"}));
  }
}

TEST(StreamSaves, DevicesAndFifosAreWrittenAsStreamsOrRefused) {
  Folder folder;
  const fs::path fifo = folder.Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int unused = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ::close(unused);
  const std::string closed = "/proc/self/fd/" + std::to_string(unused);
  FileSession::SaveOptions stream;
  stream.allow_stream = true;
  const struct {
    std::string path;
    std::string error;  // with allow_stream; without it, each is not a regular file
  } cases[] = {
      {"/dev/null", ""},
      {"/dev/full", "Could not save /dev/full: " + Reason(ENOSPC)},
      // No reader: fails at once instead of waiting for one.
      {fifo.native(), "Could not save " + fifo.native() + ": " + Reason(ENXIO)},
      {closed, "Could not save " + closed + ": " + Reason(EBADF)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(
        ErrorOf([&] { FileSession().Save(c.path, B("bytes")); }),
        c.path == closed ? c.error : "Could not save " + c.path + ": it is not a regular file");
    EXPECT_EQ(ErrorOf([&] { FileSession().Save(c.path, B("bytes"), stream); }), c.error);
  }

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(FileSession().Save(fifo, B("through the pipe"), stream));
  char got[64] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 16);
  EXPECT_EQ(std::string(got), "through the pipe");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(folder.Entries(), Names{"fifo"});

  // Another process's descriptors are not this program's to write.
  if (::getpid() != 1 && fs::is_symlink(fs::symlink_status("/proc/1/fd/0"))) {
    EXPECT_EQ(ErrorOf([&] { FileSession().Save("/proc/1/fd/0", B("x"), stream); }),
              "Could not save /proc/1/fd/0: it is not a regular file");
  }
}

// A POSIX ACL as the file system keeps it in system.posix_acl_access: a version, then each
// entry's tag, permissions and id.
std::string AclValue(
    std::initializer_list<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>> entries) {
  const auto put = [](std::string& to, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) to += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  std::string value;
  put(value, 2, 4);
  for (const auto& [tag, permissions, id] : entries) {
    put(value, tag, 2);
    put(value, permissions, 2);
    put(value, id, 4);
  }
  return value;
}

constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10,
                        kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;
constexpr std::uint32_t kNobody = 65534;
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr const char* kDefaultAcl = "system.posix_acl_default";

std::optional<std::string> Attribute(const fs::path& path, const char* name) {
  char value[4096];
  const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
  if (n < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(n));
}

// A folder for files with ACLs and extended attributes, where the file system keeps them: the
// system's temporary folder may be a tmpfs without them, the build folder is on a disk.
std::unique_ptr<Folder> AttributeFolder(std::string& why_not) {
  for (const fs::path& under : {fs::temp_directory_path(), fs::current_path()}) {
    auto folder = std::make_unique<Folder>(under);
    const fs::path probe = folder->Write("probe", {});
    const std::string acl = AclValue({{kUserObj, 6, kNoId},
                                      {kUser, 6, kNobody},
                                      {kGroupObj, 4, kNoId},
                                      {kMask, 6, kNoId},
                                      {kOther, 0, kNoId}});
    if (::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0 &&
        ::setxattr(probe.c_str(), kAccessAcl, acl.data(), acl.size(), 0) == 0) {
      fs::remove(probe);
      return folder;
    }
    why_not += under.native() + ": " + Reason(errno) + "; ";
  }
  return nullptr;
}

struct Kept {
  uid_t owner;
  gid_t group;
  mode_t mode;
  std::optional<std::string> acl;
  std::optional<std::string> origin;
  bool operator==(const Kept&) const = default;

  friend void PrintTo(const Kept& kept, std::ostream* out) {
    const auto hex = [](const std::optional<std::string>& value) {
      if (!value) return std::string("none");
      std::string text;
      for (const char c : *value) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(c));
        text += byte;
      }
      return text;
    };
    *out << kept.owner << ":" << kept.group << " mode " << std::oct << kept.mode << std::dec
         << " ACL " << hex(kept.acl) << " user.origin " << kept.origin.value_or("none");
  }
};

Kept KeptOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return {status.st_uid, status.st_gid, static_cast<mode_t>(status.st_mode & 07777),
          Attribute(path, kAccessAcl), Attribute(path, "user.origin")};
}

// A save keeps the old file's owner, group, permission bits, ACL and extended attributes. The
// ACL's mask is the group bits: a file of mode 640 whose ACL gives nobody rw- (masked to r--)
// stays 640 with that ACL.
TEST(SaveKeeps, OwnerModeAclAndExtendedAttributes) {
  std::string why_not;
  const std::unique_ptr<Folder> folder = AttributeFolder(why_not);
  if (!folder) GTEST_SKIP() << "no file system here keeps ACLs and attributes: " << why_not;
  const struct {
    const char* label;
    uid_t owner;
    gid_t group;
    mode_t mode;
    std::string acl;  // empty for none
    std::string origin;
  } cases[] = {
      {"640, nobody may read and write, masked to read", 0, 0, 0640,
       AclValue({{kUserObj, 6, kNoId},
                 {kUser, 6, kNobody},
                 {kGroupObj, 4, kNoId},
                 {kMask, 4, kNoId},
                 {kOther, 0, kNoId}}),
       "handset backup"},
      {"660, nobody may read and write, mask rw-", 0, 0, 0660,
       AclValue({{kUserObj, 6, kNoId},
                 {kUser, 6, kNobody},
                 {kGroupObj, 4, kNoId},
                 {kMask, 6, kNoId},
                 {kOther, 0, kNoId}}),
       ""},
      {"owned by nobody, 604, an attribute and no ACL", kNobody, kNobody, 0604, "", "from here"},
      {"set-group-ID with an ACL", kNobody, 0, 02750,
       AclValue({{kUserObj, 7, kNoId},
                 {kUser, 5, 0},
                 {kGroupObj, 5, kNoId},
                 {kMask, 5, kNoId},
                 {kOther, 0, kNoId}}),
       "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path path = folder->Write("kept.seem", B("old"));
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    if (!c.acl.empty()) {
      ASSERT_EQ(::setxattr(path.c_str(), kAccessAcl, c.acl.data(), c.acl.size(), 0), 0);
    }
    if (!c.origin.empty()) {
      ASSERT_EQ(::setxattr(path.c_str(), "user.origin", c.origin.data(), c.origin.size(), 0), 0);
    }
    const Kept before = KeptOf(path);
    ASSERT_EQ(before.mode, c.mode);
    ASSERT_EQ(before.acl.has_value(), !c.acl.empty());

    FileSession session;
    session.Read(path, 64);
    EXPECT_TRUE(session.Save(path, B("new")));
    EXPECT_EQ(folder->Read("kept.seem"), B("new"));
    EXPECT_EQ(KeptOf(path), before);
    EXPECT_EQ(folder->Entries(), Names{"kept.seem"});
    fs::remove(path);
  }
}

// A folder's default ACL gives every new file an ACL; the new file of a save replaces one that
// had none, so it takes none, and the old file's bits alone rule it.
TEST(SaveKeeps, NoAclTakenFromTheFoldersDefault) {
  std::string why_not;
  const std::unique_ptr<Folder> folder = AttributeFolder(why_not);
  if (!folder) GTEST_SKIP() << "no file system here keeps ACLs and attributes: " << why_not;
  const std::string default_acl = AclValue({{kUserObj, 6, kNoId},
                                            {kUser, 7, kNobody},
                                            {kGroupObj, 6, kNoId},
                                            {kMask, 7, kNoId},
                                            {kOther, 4, kNoId}});
  ASSERT_EQ(
      ::setxattr(folder->Path().c_str(), kDefaultAcl, default_acl.data(), default_acl.size(), 0),
      0);
  const fs::path path = folder->Write("plain.seem", B("old"));
  ::removexattr(path.c_str(), kAccessAcl);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  const Kept before = KeptOf(path);
  ASSERT_FALSE(before.acl);
  EXPECT_TRUE(FileSession().Save(path, B("new")));
  EXPECT_EQ(KeptOf(path), before);
}

// Clears one capability of the calling thread alone: Linux keeps capabilities per thread.
bool DropCapability(int capability) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  data[capability / 32].effective &= ~(1u << (capability % 32));
  return ::syscall(SYS_capset, &header, data) == 0;
}

// An attribute the saver may not set (a file capability, without the right to set one) is
// not dropped: the save is refused naming it, and the old file stays as it was.
TEST(SaveKeeps, AnAttributeThatCannotBeKeptRefusesTheSave) {
  Folder folder;
  const fs::path path = folder.Write("tool", B("old"));
  vfs_cap_data capability{};
  capability.magic_etc = VFS_CAP_REVISION_2;
  capability.data[0].permitted = 1u << CAP_NET_BIND_SERVICE;
  if (::setxattr(path.c_str(), "security.capability", &capability, XATTR_CAPS_SZ_2, 0) != 0) {
    GTEST_SKIP() << "cannot give a file a capability here: " << Reason(errno);
  }
  const auto before = Attribute(path, "security.capability");
  std::string error;
  bool dropped = false;
  std::thread([&] {
    dropped = DropCapability(CAP_SETFCAP);
    if (dropped) error = ErrorOf([&] { FileSession().Save(path, B("new")); });
  }).join();
  if (!dropped) GTEST_SKIP() << "cannot drop a capability: " << Reason(errno);
  EXPECT_EQ(error,
            "Could not save " + path.native() +
                ": its extended attribute security.capability cannot be kept: " + Reason(EPERM));
  EXPECT_EQ(folder.Read("tool"), B("old"));
  EXPECT_EQ(Attribute(path, "security.capability"), before);
  EXPECT_EQ(folder.Entries(), Names{"tool"});
}

// Owner, group and permission bits are kept on any file system, with or without ACLs.
// Giving a file to another owner needs root, as the tests run.
TEST(SaveKeeps, OwnerGroupAndModeOnAnyFileSystem) {
  Folder folder;
  const struct {
    uid_t owner;
    gid_t group;
    mode_t mode;
  } cases[] = {{kNobody, kNobody, 0640}, {0, 0, 0444}, {0, kNobody, 0660}, {kNobody, 0, 0600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.owner) + ":" + std::to_string(c.group) + " " +
                 std::to_string(c.mode));
    const fs::path path = folder.Write("owned.seem", B("old"));
    if (::chown(path.c_str(), c.owner, c.group) != 0) GTEST_SKIP() << "chown needs root";
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const Kept before = KeptOf(path);
    EXPECT_TRUE(FileSession().Save(path, B("\x01\x02")));
    EXPECT_EQ(folder.Read("owned.seem"), B("\x01\x02"));
    EXPECT_EQ(KeptOf(path), before);
    EXPECT_EQ(folder.Entries(), Names{"owned.seem"});
  }
}

TEST(SaveKeeps, ANewFileTakesTheUsualModeLessTheUmask) {
  Folder folder;
  const mode_t previous = ::umask(027);
  const bool saved = FileSession().Save(folder.Path("new.seem"), B("\x01"));
  ::umask(previous);
  EXPECT_TRUE(saved);
  EXPECT_EQ(KeptOf(folder.Path("new.seem")).mode, mode_t{0640});
}

// A hard-linked file is replaced, not written through: the saved name gets the new file, the
// file's other names keep the old bytes.
TEST(SaveKeeps, AHardLinkedFileIsReplacedNotWrittenThrough) {
  Folder folder;
  const fs::path path = folder.Write("a.seem", B("old"));
  fs::create_hard_link(path, folder.Path("b.seem"));
  EXPECT_TRUE(FileSession().Save(path, B("new")));
  EXPECT_EQ(folder.Read("a.seem"), B("new"));
  EXPECT_EQ(folder.Read("b.seem"), B("old"));
  EXPECT_NE(IdOf(path), IdOf(folder.Path("b.seem")));
}

// The change in place of one byte, as the outer display text enables its feature: the file
// keeps every other byte and its identity; a shorter file grows with zero bytes.
TEST(WriteInPlace, ChangesOnlyTheBytesWrittenAndGrowsAShortFileWithZeros) {
  const struct {
    const char* label;
    Bytes before;
    Bytes after;
  } cases[] = {
      {"inside the file", Bytes(50, 5),
       [] {
         Bytes bytes(50, 5);
         bytes[39] = 1;
         return bytes;
       }()},
      {"past its end", Bytes{7, 7},
       [] {
         Bytes bytes(40, 0);
         bytes[0] = bytes[1] = 7;
         bytes[39] = 1;
         return bytes;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Folder folder;
    const fs::path path = folder.Write("004a.seem", c.before);
    const FileId id = IdOf(path);
    seemio::WriteInPlace(path, 39, Bytes{1});
    EXPECT_EQ(folder.Read("004a.seem"), c.after);
    EXPECT_EQ(IdOf(path), id);
    EXPECT_EQ(folder.Entries(), Names{"004a.seem"});
  }
}

TEST(WriteInPlace, NeedsAnExistingRegularFile) {
  Folder folder;
  const std::string missing = folder.Path("missing.seem").native();
  EXPECT_EQ(ErrorOf([&] { seemio::WriteInPlace(missing, 39, Bytes{1}); }),
            "Could not change " + missing + ": " + Reason(ENOENT));
  EXPECT_EQ(ErrorOf([&] { seemio::WriteInPlace("/dev/zero", 39, Bytes{1}); }),
            "Could not change /dev/zero: it is not a regular file");
  EXPECT_TRUE(folder.Entries().empty());
}

// The bytes of a 004a_0001.seem as the in-place change and a save of the start-up options meet
// them: byte 39 (the outer display text's switch) and byte 42 (lock phone on start-up) off.
Bytes StartupBytes() { return Bytes(64, 0x02); }
Bytes WithBytes(Bytes bytes, std::initializer_list<std::pair<std::size_t, std::uint8_t>> set) {
  for (const auto& [at, value] : set) bytes[at] = value;
  return bytes;
}

// An in-place change started while a save is between its changed-on-disk check and its rename
// waits for the save's lock, then goes into the file the save put in place: both changes are
// in the file, as both report success.
TEST(ChangeLock, AChangeDuringASaveWaitsAndGoesIntoTheNewFile) {
  Folder folder;
  const fs::path path = folder.Write("004a.seem", StartupBytes());
  FileSession session;
  const Bytes mine = WithBytes(session.Read(path, 64), {{42, 1}});

  const std::thread::id saving = std::this_thread::get_id();
  std::atomic<bool> change_waits = false;
  std::atomic<bool> change_done = false;
  std::string change_error;
  std::thread change;
  const StepHookGuard hook;
  seemio::testing::SetBeforeStepHook([&](Step step) {
    if (std::this_thread::get_id() != saving) {
      if (step == Step::kLock) change_waits = true;
      return;
    }
    if (step != Step::kRename || change.joinable()) return;
    change = std::thread([&] {
      change_error = ErrorOf([&] { seemio::WriteInPlace(path, 39, Bytes{1}); });
      change_done = true;
    });
    // The save goes on to its rename once the change reached the lock, or finished without it.
    while (!change_waits && !change_done) std::this_thread::yield();
  });
  Asker refuse;
  const bool saved = session.Save(path, mine, refuse.Options());
  ASSERT_TRUE(change.joinable());
  change.join();

  EXPECT_TRUE(saved);
  EXPECT_TRUE(refuse.asked.empty());
  EXPECT_TRUE(change_waits);
  EXPECT_EQ(change_error, "");
  EXPECT_EQ(folder.Read("004a.seem"), WithBytes(mine, {{39, 1}}));
  EXPECT_EQ(folder.Entries(), Names{"004a.seem"});
}

// A program that takes no lock may put a new file in place while a change writes: the change
// does not report success for a file no name leads to any more, but goes into the new one. The
// file it left gets its old byte back.
TEST(ChangeLock, AFileReplacedWhileAChangeWroteGetsTheChange) {
  Folder folder;
  const fs::path path = folder.Write("004a.seem", StartupBytes());
  const int old_name = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(old_name, 0);
  const Bytes theirs = WithBytes(StartupBytes(), {{42, 1}});
  bool replaced = false;
  const StepHookGuard hook;
  seemio::testing::SetBeforeStepHook([&](Step step) {
    if (step != Step::kSync || replaced) return;
    replaced = true;
    ReplaceByRename(path, theirs);
  });
  EXPECT_EQ(ErrorOf([&] { seemio::WriteInPlace(path, 39, Bytes{1}); }), "");
  EXPECT_TRUE(replaced);
  EXPECT_EQ(folder.Read("004a.seem"), WithBytes(theirs, {{39, 1}}));
  Bytes left(64);
  EXPECT_EQ(::pread(old_name, left.data(), left.size(), 0), 64);
  ::close(old_name);
  EXPECT_EQ(left, StartupBytes());
  EXPECT_EQ(folder.Entries(), Names{"004a.seem"});
}

// The in-place change and a read-change-save cycle of the start-up options at once, the change
// started at a different moment of the save each round: the change always lands, and the save
// either lands with it or is refused as changed on disk; neither is lost while both report
// success.
TEST(ChangeLock, AChangeAndASaveAtOnceNeverLoseEither) {
  Folder folder;
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    const fs::path path = folder.Write("004a.seem", StartupBytes());
    std::barrier both_ready(2);
    bool saved = false;
    std::vector<SaveQuestion> asked;
    std::string save_error;
    std::string change_error;
    std::thread saver([&] {
      FileSession session;
      const Bytes mine = WithBytes(session.Read(path, 64), {{42, 1}});
      both_ready.arrive_and_wait();
      FileSession::SaveOptions options;
      options.confirm = [&](SaveQuestion question) {
        asked.push_back(question);
        return false;
      };
      save_error = ErrorOf([&] { saved = session.Save(path, mine, options); });
    });
    std::thread changer([&] {
      both_ready.arrive_and_wait();
      // Spreads the change over the length of a save: its check, its write, sync and rename.
      std::this_thread::sleep_for(std::chrono::microseconds(round * 37 % 4000));
      change_error = ErrorOf([&] { seemio::WriteInPlace(path, 39, Bytes{1}); });
    });
    saver.join();
    changer.join();

    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(save_error, "");
    ASSERT_EQ(change_error, "");
    const Bytes after = folder.Read("004a.seem");
    ASSERT_EQ(after[39], 1) << "the change reported success but is not in the file";
    if (saved) {
      ASSERT_EQ(after[42], 1) << "the save reported success but is not in the file";
      ASSERT_TRUE(asked.empty());
    } else {
      ASSERT_EQ(after[42], 2);
      ASSERT_EQ(asked, std::vector{SaveQuestion::kChangedOnDisk});
    }
    ASSERT_EQ(folder.Entries(), Names{"004a.seem"});
  }
}

// An append-only folder takes new files but lets none be renamed or removed, so a save could
// only leave its temporary file behind: it is refused before anything is created, each time it
// is tried. A change in place needs only the file, and goes on.
TEST(AppendOnlyFolder, ASaveIsRefusedBeforeAnythingIsCreated) {
  Folder folder;
  const fs::path path = folder.Write("gain_table.bin", B("old"));
  testing_support::AppendOnlyFolder append_only(folder.Path());
  if (!append_only.IsSet()) GTEST_SKIP() << append_only.Failure();
  const std::string said = ": the folder " + folder.Path().native() +
                           " is append-only (files can be added to it, but none renamed or "
                           "removed), so the file cannot be ";
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    FileSession session;
    session.Read(path, 64);
    EXPECT_EQ(ErrorOf([&] { session.Save(path, B("new")); }),
              "Could not save " + path.native() + said + "replaced safely");
    const fs::path fresh = folder.Path("new.seem");
    EXPECT_EQ(ErrorOf([&] { FileSession().Save(fresh, B("new")); }),
              "Could not save " + fresh.native() + said + "created safely");
    EXPECT_EQ(folder.Entries(), Names{"gain_table.bin"});
    EXPECT_EQ(folder.Read("gain_table.bin"), B("old"));
  }
  EXPECT_EQ(ErrorOf([&] { seemio::WriteInPlace(path, 0, B("n")); }), "");
  EXPECT_EQ(folder.Read("gain_table.bin"), B("nld"));
  EXPECT_EQ(folder.Entries(), Names{"gain_table.bin"});
}

// Where the system keeps a temporary file a failed save made (its folder made append-only
// while the save ran), the message names it, so that it can be found and removed by hand.
TEST(AppendOnlyFolder, ATemporaryFileThatCannotBeRemovedIsNamed) {
  Folder folder;
  const fs::path path = folder.Write("gain_table.bin", B("old"));
  std::optional<testing_support::AppendOnlyFolder> append_only;
  std::string error;
  {
    const StepHookGuard hook;
    seemio::testing::SetBeforeStepHook([&](Step step) {
      if (step == Step::kRename && !append_only) append_only.emplace(folder.Path());
    });
    FileSession session;
    session.Read(path, 64);
    error = ErrorOf([&] { session.Save(path, B("new")); });
  }
  ASSERT_TRUE(append_only);
  if (!append_only->IsSet()) GTEST_SKIP() << append_only->Failure();
  Names left = folder.Entries();
  left.erase("gain_table.bin");
  ASSERT_EQ(left.size(), 1u);
  const std::string temporary = *left.begin();
  EXPECT_TRUE(temporary.starts_with(".gain_table.bin.") && temporary.ends_with(".tmp"))
      << temporary;
  EXPECT_EQ(error, "Could not save " + path.native() + ": " + Reason(EPERM) +
                       "; the temporary file " + folder.Path(temporary).native() +
                       " could not be removed: " + Reason(EPERM));
  EXPECT_EQ(folder.Read("gain_table.bin"), B("old"));
  append_only->Clear();
}

// Creating the new file beside the target needs the folder writable, which the file's own
// permissions do not show: a denial says so. The tests run as root, so the denial is injected.
TEST(SaveMessages, ADeniedFolderSaysItMustBeWritable) {
  const struct {
    const char* label;
    bool exists;
    int error;
    std::string addition;
  } cases[] = {
      {"replacing, denied", true, EACCES,
       "; the folder F must be writable to replace the file safely"},
      {"creating, denied", false, EACCES, "; the folder F must be writable to create the file"},
      {"replacing, not permitted (an immutable folder)", true, EPERM, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Folder folder;
    if (c.exists) folder.Write("t.seem", B("old"));
    const InjectionGuard guard;
    seemio::testing::FailStep(seemio::testing::Step::kCreateTemporary, c.error);
    std::string expected =
        "Could not save " + folder.Path("t.seem").native() + ": " + Reason(c.error) + c.addition;
    if (const auto at = expected.find("folder F"); at != std::string::npos) {
      expected.replace(at, 8, "folder " + folder.Path().native());
    }
    EXPECT_EQ(ErrorOf([&] { FileSession().Save(folder.Path("t.seem"), B("new")); }), expected);
    EXPECT_EQ(folder.Entries(), c.exists ? Names{"t.seem"} : Names{});
    if (c.exists) {
      EXPECT_EQ(folder.Read("t.seem"), B("old"));
    }
  }
}

TEST(ShownPath, EscapesControlCharactersAndBytesThatAreNotUtf8) {
  const struct {
    std::string path;
    std::string shown;
  } cases[] = {
      {"F/plain.seem", "F/plain.seem"},
      {"caf\xC3\xA9/\xE4\xB8\xAD\xF0\x9F\x98\x80", "caf\xC3\xA9/\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {"clear\x1B[2J", "clear\\x1B[2J"},
      {"tab\tnew\nline", "tab\\x09new\\x0Aline"},
      {std::string("zero\0x", 6), "zero\\x00x"},
      {"delete\x7F", "delete\\x7F"},
      {"c1 \xC2\x85\xC2\x9B", "c1 \\x85\\x9B"},
      {"not C1 \xC2\xA0", "not C1 \xC2\xA0"},
      {"latin-1 caf\xE9", "latin-1 caf\\xE9"},
      {"cut short \xE4\xB8", "cut short \\xE4\\xB8"},
      {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
      {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
      {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF \\xF4\\x90\\x80\\x80"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& c : cases) EXPECT_EQ(seemio::ShownPath(fs::path(c.path)), c.shown) << c.shown;
}

// No message puts a path's control bytes on the terminal.
TEST(ShownPath, EveryMessageShowsThePathEscaped) {
  Folder folder;
  const std::string name = "\x1B[2Jbad\xE9";
  const fs::path path = folder.Path(name);
  const std::string shown = folder.Path().native() + "/\\x1B[2Jbad\\xE9";
  const std::string missing = "Could not VERB " + shown + ": " + Reason(ENOENT);
  const auto with = [](std::string text, const std::string& verb) {
    return text.replace(text.find("VERB"), 4, verb);
  };
  EXPECT_EQ(ErrorOf([&] { seemio::ReadWholeFile(path, 4); }), with(missing, "read"));
  EXPECT_EQ(ErrorOf([&] { seemio::WriteInPlace(path, 0, B("x")); }), with(missing, "change"));
  EXPECT_EQ(ErrorOf([&] { FileSession().Save(path / "x", B("x")); }),
            "Could not save " + shown + "/x: " + Reason(ENOENT));
  folder.Write(name, B("12345"));
  EXPECT_EQ(ErrorOf([&] { seemio::ReadWholeFile(path, 4); }),
            shown + " is 5 bytes; this editor opens files of at most 4 bytes");
  fs::remove(path);
  fs::create_directory(path);
  EXPECT_EQ(ErrorOf([&] { FileSession().Save(path, B("x")); }),
            "Could not save " + shown + ": it is a folder, not a file");
}

TEST(PathText, Utf8NamesBecomePathsAndBack) {
  const struct {
    std::string text;
    bool is_path;
  } cases[] = {
      {"F/gain_table.bin", true},
      {"caf\xC3\xA9/\xE4\xB8\xAD\xF0\x9F\x98\x80", true},
      {"with\x1B control", true},
      {"caf\xE9", false},
      {"\xED\xA0\x80", false},
      {"\xC0\xAF", false},
      {std::string("zero\0x", 6), false},
      {"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(seemio::ShownPath(fs::path(c.text)));
    const std::optional<fs::path> path = seemio::PathFromUtf8(c.text);
    EXPECT_EQ(path.has_value(), c.is_path);
    if (path) {
      EXPECT_EQ(seemio::PathToUtf8(*path), c.text);
    }
  }
  EXPECT_EQ(seemio::UnwritableName("save", "F/x\\x00").what(),
            std::string("Could not save F/x\\x00: the name cannot be written in the system's "
                        "file name encoding"));
}

// The system step under a save's rename of a new file: where another file appeared since the
// target was found missing, it is not replaced unasked.
TEST(PlatformSteps, ARenameMeantForANewFileReplacesNone) {
  Folder folder;
  const fs::path from = folder.Write("new", B("new"));
  const fs::path to = folder.Write("appeared", B("appeared"));
  const seemio::platform::Error error = seemio::platform::Replace(from, to, true);
  EXPECT_TRUE(error.Is(std::errc::file_exists)) << error.Reason();
  EXPECT_EQ(folder.Read("appeared"), B("appeared"));
  EXPECT_EQ(folder.Read("new"), B("new"));
  EXPECT_FALSE(seemio::platform::Replace(from, folder.Path("free"), true));
  EXPECT_EQ(folder.Read("free"), B("new"));
}

}  // namespace
