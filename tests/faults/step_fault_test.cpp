#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "seemio/fault_injection.h"
#include "seemio/file_session.h"
#include "tests/support/error_of.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using seemio::testing::Step;
using Bytes = std::vector<std::uint8_t>;
using Folder = testing_support::ScratchFolder;
using Names = Folder::Names;

std::string Reason(int error) { return std::strerror(error); }

using testing_support::ErrorOf;

// Clears an injected failure that no step took, so it cannot leak into the next case.
struct InjectionGuard {
  ~InjectionGuard() { seemio::testing::ClearFailures(); }
};

// One way the program writes a file: an editor's save over the file it read (checked for a
// change on disk under the lock), a record written over whatever stands there, the in-place
// change of byte 39.
struct Operation {
  const char* label;
  const char* verb;
  bool renames;
  std::function<void(const fs::path& path)> run;
};

const Operation kOperations[] = {
    {"save", "save", true,
     [](const fs::path& path) {
       seemio::FileSession session;
       if (fs::exists(path)) session.Read(path, 64);
       session.Save(path, Bytes{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F});
     }},
    {"record", "save", true,
     [](const fs::path& path) {
       seemio::FileSession().Save(path, Bytes{0x00, 0x00, 0xFF});
     }},
    {"in-place change", "change", false,
     [](const fs::path& path) { seemio::WriteInPlace(path, 39, Bytes{0x01}); }},
};

// The in-place change takes the lock but none of the steps of a save through a temporary file,
// and a save of a new file none of those that lock or keep what an old file had. `said` is what
// the message says before the system's reason.
const struct {
  const char* label;
  Step step;
  bool renaming_only;
  bool replacing_only;
  const char* said;
} kSteps[] = {
    {"write", Step::kWrite, false, false, ""},
    {"sync", Step::kSync, false, false, ""},
    {"close", Step::kClose, false, false, ""},
    {"rename", Step::kRename, true, false, ""},
    {"lock", Step::kLock, false, true, ""},
    {"create the temporary file", Step::kCreateTemporary, true, false, ""},
    {"keep owner and mode", Step::kKeepOwnerAndMode, true, true, ""},
    {"keep the extended attributes", Step::kCopyAttributes, true, true,
     "its extended attributes cannot be kept: "},
};

// The bytes already there: 64, so that byte 39 of the in-place change lies inside.
Bytes OldBytes() {
  const std::string text = "the file as it was before the save\n";
  Bytes bytes(text.begin(), text.end());
  bytes.resize(64, '.');
  return bytes;
}

// A failure at any step of any writer stops it with the system's reason, leaves the old file
// byte for byte as it was and no temporary file beside it.
TEST(StepFaults, EveryStepOfEveryWriterFailsCleanly) {
  for (const Operation& operation : kOperations) {
    for (const auto& step : kSteps) {
      if (step.renaming_only && !operation.renames) continue;
      for (const int error : {EIO, ENOSPC, EDQUOT}) {
        SCOPED_TRACE(std::string(operation.label) + ", " + step.label + " fails with " +
                     Reason(error));
        Folder folder;
        const fs::path path = folder.Write("target.seem", OldBytes());
        const InjectionGuard guard;
        seemio::testing::FailStep(step.step, error);
        EXPECT_EQ(ErrorOf([&] { operation.run(path); }), std::string("Could not ") +
                                                             operation.verb + " " + path.native() +
                                                             ": " + step.said + Reason(error));
        EXPECT_EQ(folder.Read("target.seem"), OldBytes());
        EXPECT_EQ(folder.Entries(), Names{"target.seem"});
      }
    }
  }
}

// Where nothing stood before, a failed save leaves nothing.
TEST(StepFaults, FailedSaveOfANewFileLeavesNoFile) {
  for (const Operation& operation : kOperations) {
    if (!operation.renames) continue;
    for (const auto& step : kSteps) {
      if (step.replacing_only) continue;
      SCOPED_TRACE(std::string(operation.label) + ", " + step.label);
      Folder folder;
      const InjectionGuard guard;
      seemio::testing::FailStep(step.step, EIO);
      EXPECT_EQ(
          ErrorOf([&] { operation.run(folder.Path("new.seem")); }),
          "Could not save " + folder.Path("new.seem").native() + ": " + step.said + Reason(EIO));
      EXPECT_EQ(folder.Entries(), Names{});
    }
  }
}

// The in-place change grows a short file; when a later step fails, the file is cut back to
// its old length as well.
TEST(StepFaults, FailedChangeOfAShortFileKeepsItsLength) {
  for (const auto& step : {Step::kSync, Step::kClose}) {
    Folder folder;
    const fs::path path = folder.Write("004a.seem", Bytes{0x07, 0x07});
    const InjectionGuard guard;
    seemio::testing::FailStep(step, EIO);
    EXPECT_NE(ErrorOf([&] { seemio::WriteInPlace(path, 39, Bytes{0x01}); }), "");
    EXPECT_EQ(folder.Read("004a.seem"), (Bytes{0x07, 0x07}));
  }
}

// A file system mounted read-only refuses every writer with its own reason.
TEST(StepFaults, ReadOnlyMountGivesTheSystemsReason) {
  Folder folder;
  const fs::path mount_point = folder.Path("mounted");
  ASSERT_TRUE(fs::create_directory(mount_point));
  if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs: " << Reason(errno);
  }
  folder.Write("mounted/target.seem", OldBytes());
  const fs::path path = mount_point / "target.seem";
  const bool read_only =
      ::mount("tmpfs", mount_point.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  if (read_only) {
    for (const Operation& operation : kOperations) {
      SCOPED_TRACE(operation.label);
      EXPECT_EQ(
          ErrorOf([&] { operation.run(path); }),
          std::string("Could not ") + operation.verb + " " + path.native() + ": " + Reason(EROFS));
      EXPECT_EQ(ErrorOf([&] { operation.run(mount_point / "new.seem"); }),
                std::string("Could not ") + operation.verb + " " + mount_point.native() +
                    "/new.seem: " + Reason(operation.renames ? EROFS : ENOENT));
      EXPECT_EQ(folder.Read("mounted/target.seem"), OldBytes());
      EXPECT_EQ(folder.Entries(), Names{"mounted"});
      EXPECT_EQ(folder.Tree(), (Names{"mounted", "mounted/target.seem"}));
    }
  }
  ::umount(mount_point.c_str());
  if (!read_only) GTEST_SKIP() << "cannot remount the tmpfs read-only";
}

}  // namespace
