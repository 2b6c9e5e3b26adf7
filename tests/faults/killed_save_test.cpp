// A save killed part way leaves its temporary file beside the file it would have replaced. The
// next save into that folder removes it, but only once its writer is gone: never the file of a
// save still going on.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "seemio/fault_injection.h"
#include "seemio/file_session.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using seemio::testing::Step;
using Bytes = std::vector<std::uint8_t>;
using Folder = testing_support::ScratchFolder;
using Names = Folder::Names;

bool Ours(std::string_view name) { return name == "gain_table.bin" || name == "mma_ucp"; }

seemio::FileSession::SaveOptions Removing() {
  seemio::FileSession::SaveOptions options;
  options.left_temporaries_of = Ours;
  return options;
}

// A save of `path` in a child process that stops at `step`, its temporary file written; it
// says so through the pipe and waits to be killed.
pid_t SaveStoppedAt(const fs::path& path, Step step) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    seemio::testing::SetBeforeStepHook([&](Step taken) {
      if (taken != step) return;
      if (::write(ready[1], "x", 1) != 1) ::_exit(1);
      for (;;) ::pause();
    });
    seemio::FileSession().Save(path, Bytes(90, 2));
    ::_exit(0);
  }
  ::close(ready[1]);
  char said = 0;
  const bool stopped = ::read(ready[0], &said, 1) == 1;
  ::close(ready[0]);
  return stopped ? child : -1;
}

void Kill(pid_t child) {
  if (child <= 0) return;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
}

// Kills the child however the test ends.
struct Reaper {
  pid_t child;
  ~Reaper() { Kill(child); }
};

TEST(KilledSave, ItsTemporaryFileGoesWithTheNextSaveOnceItsWriterIsGone) {
  // Stopped before the rename the temporary file is closed: the folder's lock alone keeps it.
  // Stopped before the sync it is still open, and locked too.
  for (const Step step : {Step::kRename, Step::kSync}) {
    SCOPED_TRACE(static_cast<int>(step));
    Folder folder;
    folder.Write("gain_table.bin", Bytes(90, 1));
    Reaper reaper{SaveStoppedAt(folder.Path("gain_table.bin"), step)};
    ASSERT_GT(reaper.child, 0);
    const std::vector<fs::path> left = seemio::SaveTemporaries(folder.Path(), Ours);
    ASSERT_EQ(left.size(), 1u);

    // Another save into the folder while the writer lives: its file stays.
    seemio::FileSession().Save(folder.Path("mma_ucp"), Bytes(32, 0), Removing());
    EXPECT_TRUE(fs::exists(left[0]));
    EXPECT_TRUE(seemio::RemoveLeftTemporaries(folder.Path(), Ours).empty());
    EXPECT_TRUE(fs::exists(left[0]));

    Kill(std::exchange(reaper.child, 0));
    EXPECT_EQ(folder.Read("gain_table.bin"), Bytes(90, 1));  // the old file is whole
    EXPECT_TRUE(fs::exists(left[0]));
    seemio::FileSession().Save(folder.Path("mma_ucp"), Bytes(32, 1), Removing());
    EXPECT_EQ(folder.Entries(), (Names{"gain_table.bin", "mma_ucp"}));
  }
}

// What the removal takes: files of a save's naming, for the names it is given, whose lock is
// free; a save without names to remove takes none.
TEST(KilledSave, OnlyTemporaryFilesOfTheNamesGivenWhoseLockIsFreeAreRemoved) {
  Folder folder;
  for (const char* name :
       {".gain_table.bin.k3j2x9.tmp", ".gain_table.bin.held.tmp", ".notes.txt.k3j2x9.tmp",
        ".gain_table.bin.K3J2.tmp", ".gain_table.bin.tmp", "gain_table.bin.k3j2x9.tmp"}) {
    folder.Write(name, Bytes(4, 0));
  }
  fs::create_symlink(folder.Path("gain_table.bin"), folder.Path(".mma_ucp.abc.tmp"));
  // A writer that could not take the folder's lock still holds its file's.
  const int held = ::open(folder.Path(".gain_table.bin.held.tmp").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  seemio::FileSession().Save(folder.Path("gain_table.bin"), Bytes(90, 1));
  EXPECT_TRUE(fs::exists(folder.Path(".gain_table.bin.k3j2x9.tmp")));
  EXPECT_EQ(seemio::RemoveLeftTemporaries(folder.Path(), Ours),
            std::vector<fs::path>{folder.Path(".gain_table.bin.k3j2x9.tmp")});
  EXPECT_EQ(folder.Entries(),
            (Names{".gain_table.bin.held.tmp", ".notes.txt.k3j2x9.tmp", ".gain_table.bin.K3J2.tmp",
                   ".gain_table.bin.tmp", "gain_table.bin.k3j2x9.tmp", ".mma_ucp.abc.tmp",
                   "gain_table.bin"}));
  ::close(held);
  EXPECT_EQ(seemio::RemoveLeftTemporaries(folder.Path(), Ours),
            std::vector<fs::path>{folder.Path(".gain_table.bin.held.tmp")});
}

}  // namespace
