#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "seemio/fault_injection.h"
#include "seemio/file_access.h"
#include "tests/faults/disk_faults.h"
#include "tests/support/test_files.h"

namespace {

using seemio::testing::Step;
using testing_support::Hex;
using testing_support::TestFolder;
using testing_support::ToQByteArray;

std::string Reason(int error) { return std::strerror(error); }

std::string ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const seemio::FileError& error) {
    return error.what();
  }
  return {};
}

// Clears an injected failure that no step took, so it cannot leak into the next case.
struct InjectionGuard {
  ~InjectionGuard() { seemio::testing::ClearFailures(); }
};

// One way the program writes a file: the whole-buffer save, a record write, the in-place
// change of byte 39.
struct Operation {
  const char* label;
  const char* verb;
  bool renames;
  std::function<void(const QString& path)> run;
};

const Operation kOperations[] = {
    {"save", "save", true,
     [](const QString& path) {
       seemio::TFileBuffer buffer(64);
       buffer.Assign(Hex("0A 0B 0C 0D 0E 0F"));
       seemio::SaveWhole(buffer, path);
     }},
    {"record", "save", true,
     [](const QString& path) { seemio::WriteRecord(path, Hex("00 00 FF")); }},
    {"in-place change", "change", false,
     [](const QString& path) { seemio::WriteInPlace(path, 39, Hex("01")); }},
};

// The in-place change takes none of the steps of a save through a temporary file, and a save
// of a new file none of those that lock or keep what an old file had. `said` is what the
// message says before the system's reason.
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
    {"lock", Step::kLock, true, true, ""},
    {"create the temporary file", Step::kCreateTemporary, true, false, ""},
    {"keep owner and mode", Step::kKeepOwnerAndMode, true, true, ""},
    {"keep the extended attributes", Step::kCopyAttributes, true, true,
     "its extended attributes cannot be kept: "},
};

// The bytes already there: 64, so that byte 39 of the in-place change lies inside.
QByteArray OldBytes() {
  return QByteArray("the file as it was before the save\n").leftJustified(64, '.');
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
        TestFolder folder;
        const QString path = folder.Write("target.seem", OldBytes());
        const InjectionGuard guard;
        seemio::testing::FailStep(step.step, error);
        EXPECT_EQ(ErrorOf([&] { operation.run(path); }),
                  std::string("Could not ") + operation.verb + " " + path.toStdString() + ": " +
                      step.said + Reason(error));
        EXPECT_EQ(folder.Read("target.seem"), OldBytes());
        EXPECT_EQ(faults::FolderEntries(folder.Path(QString())), QStringList{"target.seem"});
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
      TestFolder folder;
      const InjectionGuard guard;
      seemio::testing::FailStep(step.step, EIO);
      EXPECT_EQ(ErrorOf([&] { operation.run(folder.Path("new.seem")); }),
                "Could not save " + folder.Path("new.seem").toStdString() + ": " + step.said +
                    Reason(EIO));
      EXPECT_EQ(faults::FolderEntries(folder.Path(QString())), QStringList());
    }
  }
}

// The in-place change grows a short file; when a later step fails, the file is cut back to
// its old length as well.
TEST(StepFaults, FailedChangeOfAShortFileKeepsItsLength) {
  for (const auto& step : {Step::kSync, Step::kClose}) {
    TestFolder folder;
    const QString path = folder.Write("004a.seem", Hex("07 07"));
    const InjectionGuard guard;
    seemio::testing::FailStep(step, EIO);
    EXPECT_NE(ErrorOf([&] { seemio::WriteInPlace(path, 39, Hex("01")); }), "");
    EXPECT_EQ(folder.Read("004a.seem"), ToQByteArray(Hex("07 07")));
  }
}

// A file system mounted read-only refuses every writer with its own reason.
TEST(StepFaults, ReadOnlyMountGivesTheSystemsReason) {
  TestFolder folder;
  const QString mount_point = folder.Path("mounted");
  ASSERT_TRUE(QDir().mkdir(mount_point));
  const QByteArray point = QFile::encodeName(mount_point);
  if (::mount("tmpfs", point.constData(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs: " << Reason(errno);
  }
  const QString path = mount_point + QStringLiteral("/target.seem");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(OldBytes());
  }
  const bool read_only =
      ::mount("tmpfs", point.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  if (read_only) {
    for (const Operation& operation : kOperations) {
      SCOPED_TRACE(operation.label);
      EXPECT_EQ(ErrorOf([&] { operation.run(path); }), std::string("Could not ") + operation.verb +
                                                           " " + path.toStdString() + ": " +
                                                           Reason(EROFS));
      EXPECT_EQ(ErrorOf([&] { operation.run(mount_point + QStringLiteral("/new.seem")); }),
                std::string("Could not ") + operation.verb + " " + mount_point.toStdString() +
                    "/new.seem: " + Reason(operation.renames ? EROFS : ENOENT));
      EXPECT_EQ(testing_support::ReadFile(path), OldBytes());
      EXPECT_EQ(faults::FolderEntries(mount_point), QStringList{"target.seem"});
    }
  }
  ::umount(point.constData());
  if (!read_only) GTEST_SKIP() << "cannot remount the tmpfs read-only";
}

}  // namespace
