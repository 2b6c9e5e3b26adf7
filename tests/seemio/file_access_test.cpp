/*
 * Exercises reading and writing whole files, prefixes and single places in a file, against real
 * files in a test folder. Loads go into a TFileBuffer of fixed capacity, and saves come either
 * from such a buffer or from plain bytes. Failures arrive as FileError, whose text ErrorOf turns
 * into a string so that the tests can compare complete messages. After a refusal the tests also
 * look at what must not have changed, such as the buffer, the folder's entries or the old
 * contents. Some tests rely on POSIX calls for pipes, ownership, modes and hard links.
 */
#include "seemio/file_access.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "seemio/fault_injection.h"
#include "tests/support/test_files.h"

namespace {

using seemio::FileError;
using testing_support::Hex;
using testing_support::TestFolder;
using testing_support::ToQByteArray;
using Bytes = std::vector<std::uint8_t>;

// The text of the FileError that `operation` throws, or "" when it throws none.
template <class Operation>
std::string ErrorOf(Operation&& operation) {
  // Only FileError is caught. An exception of another type leaves this function and fails the test
  // that called it.
  try {
    operation();
  } catch (const FileError& error) {
    return error.what();
  }
  return {};
}

TEST(LoadWhole, ReadsTheWholeFileAndSetsLength) {
  TestFolder folder;
  seemio::TFileBuffer buffer(8);
  seemio::LoadWhole(buffer, folder.Write("a.seem", Hex("01 02 03")));
  // Length counts the bytes of the file, while Snapshot returns the whole capacity, here with five
  // untouched zeros at the end.
  EXPECT_EQ(buffer.Length(), 3u);
  EXPECT_EQ(buffer.Snapshot(), Hex("01 02 03 00 00 00 00 00"));
}

TEST(LoadWhole, ShorterFileAfterLongerKeepsTheTail) {
  TestFolder folder;
  seemio::TFileBuffer buffer(6);
  seemio::LoadWhole(buffer, folder.Write("long", Hex("11 22 33 44 55")));
  seemio::LoadWhole(buffer, folder.Write("short", Hex("AA")));
  EXPECT_EQ(buffer.Length(), 1u);
  // Only byte 0 comes from the second file. Bytes 1 to 4 are left from the first, and byte 5 was
  // never written.
  EXPECT_EQ(buffer.Snapshot(), Hex("AA 22 33 44 55 00"));
}

TEST(LoadWhole, EmptyFileGivesLengthZero) {
  TestFolder folder;
  seemio::TFileBuffer buffer(4);
  seemio::LoadWhole(buffer, folder.Write("a", Hex("01 02")));
  seemio::LoadWhole(buffer, folder.Write("empty", QByteArray()));
  EXPECT_EQ(buffer.Length(), 0u);
  EXPECT_EQ(buffer.Snapshot(), Hex("01 02 00 00"));
}

// Every refused read names the file and leaves the buffer exactly as it was.
TEST(LoadWhole, RefusedReadsNameTheFileAndChangeNothing) {
  TestFolder folder;
  const QString fifo = folder.Path("fifo");
  // An ordinary open of a pipe for reading waits until someone opens it for writing, so a load
  // that did this before checking the file type would hang the test.
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  // One byte more than the buffer of 4 used below can hold.
  const QString oversize = folder.Write("big.seem", QByteArray(5, 'x'));
  const QString missing = folder.Path("missing.seem");
  QDir().mkdir(folder.Path("folder.seem"));
  const struct {
    QString path;
    std::string expected;
  } cases[] = {
      {oversize,
       oversize.toStdString() + " is 5 bytes; this editor opens files of at most 4 bytes"},
      {missing, "Could not read " + missing.toStdString() + ": No such file or directory"},
      {folder.Path("folder.seem"), "Could not read " + folder.Path("folder.seem").toStdString() +
                                       ": it is a folder, not a file"},
      {fifo, "Could not read " + fifo.toStdString() + ": it is not a regular file"},
      {"/dev/zero", "Could not read /dev/zero: it is not a regular file"},
  };
  for (const auto& c : cases) {
    // Each case starts with a buffer that already holds three bytes, so that a partial overwrite
    // or a reset Length would show.
    seemio::TFileBuffer buffer(4);
    seemio::LoadWhole(buffer, folder.Write("before", Hex("01 02 03")));
    EXPECT_EQ(ErrorOf([&] { seemio::LoadWhole(buffer, c.path); }), c.expected);
    EXPECT_EQ(buffer.Length(), 3u);
    EXPECT_EQ(buffer.Snapshot(), Hex("01 02 03 00"));
  }
}

TEST(ReadExactly, ShortReadIsAFailure) {
  QByteArray data("abc");
  // An in-memory device takes the place of a file that ends early. The name passed to ReadExactly
  // serves only the message.
  QBuffer device(&data);
  ASSERT_TRUE(device.open(QIODevice::ReadOnly));
  EXPECT_EQ(ErrorOf([&] { seemio::ReadExactly(device, 5, "x.seem"); }),
            "Could not read x.seem: the file ended after 3 of 5 bytes");
}

TEST(ReadFilePrefix, ReadsAtMostTheCountFromTheStart) {
  TestFolder folder;
  // Unlike ReadExactly, a file with fewer bytes than asked for is no failure here: the result is
  // just shorter.
  EXPECT_EQ(seemio::ReadFilePrefix(folder.Write("long", Hex("01 02 03 04")), 3), Hex("01 02 03"));
  EXPECT_EQ(seemio::ReadFilePrefix(folder.Write("short", Hex("01")), 3), Hex("01"));
}

TEST(SaveWhole, WritesExactlyLengthBytes) {
  TestFolder folder;
  seemio::TFileBuffer buffer(8);
  // Loading five bytes and then two leaves 03 04 05 in the buffer past Length, so a save that
  // wrote more than Length bytes would be noticed.
  seemio::LoadWhole(buffer, folder.Write("long", Hex("01 02 03 04 05")));
  seemio::LoadWhole(buffer, folder.Write("short", Hex("09 08")));
  buffer.Put(4, 0x77);  // a change beyond Length never reaches the file
  seemio::SaveWhole(buffer, folder.Path("out"));
  EXPECT_EQ(folder.Read("out"), ToQByteArray(Hex("09 08")));

  // A buffer that was never loaded has Length 0, and saving it still creates a file.
  seemio::TFileBuffer fresh(8);
  seemio::SaveWhole(fresh, folder.Path("empty"));
  EXPECT_TRUE(folder.Exists("empty"));
  EXPECT_TRUE(folder.Read("empty").isEmpty());
}

TEST(WriteRecord, ReplacesAnExistingFileWhole) {
  TestFolder folder;
  // The old file is much longer than the new record, so writing over it without cutting it would
  // leave a tail of `x`.
  const QString path = folder.Write("r.seem", QByteArray(100, 'x'));
  seemio::WriteRecord(path, Hex("00 00 FF"));
  EXPECT_EQ(folder.Read("r.seem"), ToQByteArray(Hex("00 00 FF")));
  // No temporary file may remain next to the saved one.
  EXPECT_EQ(folder.Entries(), QStringList{"r.seem"});
}

TEST(WriteRecord, RefusedSavesNameTheFileAndLeaveNoTrace) {
  TestFolder folder;
  QDir().mkdir(folder.Path("dir.seem"));
  const QString fifo = folder.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  const QString in_missing = folder.Path("no/such/folder/x.seem");
  EXPECT_EQ(
      ErrorOf([&] { seemio::WriteRecord(folder.Path("dir.seem"), Hex("01")); }),
      "Could not save " + folder.Path("dir.seem").toStdString() + ": it is a folder, not a file");
  EXPECT_EQ(ErrorOf([&] { seemio::WriteRecord(fifo, Hex("01")); }),
            "Could not save " + fifo.toStdString() + ": it is not a regular file");
  // Only the start of the message is compared, as the reason that follows comes from the failed
  // attempt and is not fixed by this test.
  EXPECT_NE(ErrorOf([&] {
              seemio::WriteRecord(in_missing, Hex("01"));
            }).find("Could not save " + in_missing.toStdString() + ": "),
            std::string::npos);
  // The tests may run as root, where replacing this path by a rename would put a regular file in
  // place of the device. The refusal has to come first.
  EXPECT_EQ(ErrorOf([&] { seemio::WriteRecord("/dev/null", Hex("01")); }),
            "Could not save /dev/null: it is not a regular file");
  // Just the two entries made above: no temporary file was left, and the missing folders were not
  // created.
  QStringList expected{"dir.seem", "fifo"};
  EXPECT_EQ(folder.Entries(), expected);
}

TEST(WriteRecord, SavingThroughALinkWritesItsTargetAndKeepsTheLink) {
  TestFolder folder;
  const QString target = folder.Write("target.seem", Hex("01"));
  // QFile::link makes a symbolic link. A rename onto the link's own path would replace the link,
  // so the save has to find its target first.
  ASSERT_TRUE(QFile::link(target, folder.Path("link.seem")));
  seemio::WriteRecord(folder.Path("link.seem"), Hex("02 03"));
  EXPECT_TRUE(QFileInfo(folder.Path("link.seem")).isSymLink());
  EXPECT_EQ(folder.Read("target.seem"), ToQByteArray(Hex("02 03")));
}

TEST(WriteInPlace, ChangesOnlyTheBytesWritten) {
  TestFolder folder;
  const QString path = folder.Write("004a.seem", QByteArray(50, '\x05'));
  // Offset 39 lies inside the 50 bytes, so the size stays the same and the bytes on both sides of
  // it must survive.
  seemio::WriteInPlace(path, 39, Hex("01"));
  QByteArray expected(50, '\x05');
  expected[39] = 1;
  EXPECT_EQ(folder.Read("004a.seem"), expected);
}

TEST(WriteInPlace, GrowsAShorterFileWithZeros) {
  TestFolder folder;
  const QString path = folder.Write("004a.seem", Hex("07 07"));
  seemio::WriteInPlace(path, 39, Hex("01"));
  // Writing one byte at offset 39 makes the file 40 bytes long: the two old bytes, zeros at 2 to
  // 38, then the new byte.
  QByteArray expected(40, '\0');
  expected[0] = 7;
  expected[1] = 7;
  expected[39] = 1;
  EXPECT_EQ(folder.Read("004a.seem"), expected);
}

TEST(WriteInPlace, NeedsAnExistingRegularFile) {
  TestFolder folder;
  const QString missing = folder.Path("missing.seem");
  EXPECT_EQ(ErrorOf([&] { seemio::WriteInPlace(missing, 39, Hex("01")); }),
            "Could not change " + missing.toStdString() + ": No such file or directory");
  // Changing in place does not create the file, unlike WriteRecord, which does.
  EXPECT_FALSE(folder.Exists("missing.seem"));
  EXPECT_EQ(ErrorOf([&] { seemio::WriteInPlace("/dev/zero", 39, Hex("01")); }),
            "Could not change /dev/zero: it is not a regular file");
}

// Names whose bytes would not come back as the same text: a lone surrogate is written as
// some other byte sequence, a zero character ends the name early. Each would reach a
// different file, so every operation refuses them before anything is opened.
TEST(FileNames, NamesLostInTheSystemEncodingAreRefusedBeforeOpening) {
  TestFolder folder;
  // What a lossy name would otherwise land on.
  folder.Write("out", QByteArray("kept"));
  // A lone surrogate is commonly converted to U+FFFD or to a question mark, and a name cut at its
  // zero character would end up as plain `out`. All three files exist, so a write to one of them
  // would change its contents.
  folder.Write(QStringLiteral("out\uFFFD"), QByteArray("kept"));
  folder.Write("out?", QByteArray("kept"));
  // Taken after the files are made and compared after the loop, to show that no attempt added or
  // removed an entry.
  const QStringList entries = folder.Entries();
  const QString names[] = {
      folder.Path("out") + QChar(0xD800),
      folder.Path("out") + QChar(u'\0') + QStringLiteral("x"),
  };
  const auto reason =
      std::string(": the name cannot be written in the system's file name encoding");
  for (const QString& name : names) {
    // The message is expected to show the zero character as the text `\x00`. The lone surrogate is
    // left to toStdString, which puts something else in its place.
    const std::string shown = QString(name).replace(QChar(u'\0'), "\\x00").toStdString();
    EXPECT_EQ(ErrorOf([&] { seemio::ReadWholeFile(name, 10); }),
              "Could not read " + shown + reason);
    EXPECT_EQ(ErrorOf([&] { seemio::ReadFilePrefix(name, 10); }),
              "Could not read " + shown + reason);
    EXPECT_EQ(ErrorOf([&] { seemio::WriteRecord(name, Hex("01")); }),
              "Could not save " + shown + reason);
    seemio::TFileBuffer buffer(4);
    EXPECT_EQ(ErrorOf([&] { seemio::SaveWhole(buffer, name); }),
              "Could not save " + shown + reason);
    EXPECT_EQ(ErrorOf([&] { seemio::LoadWhole(buffer, name); }),
              "Could not read " + shown + reason);
    EXPECT_EQ(ErrorOf([&] { seemio::WriteInPlace(name, 1, Hex("01")); }),
              "Could not change " + shown + reason);
    // The question of a change on disk belongs to a save, so a bad name is reported in the words
    // of a failed save.
    EXPECT_EQ(ErrorOf([&] { seemio::ChangedOnDisk(name, name, Hex("01")); }),
              "Could not save " + shown + reason);
  }
  EXPECT_EQ(folder.Entries(), entries);
  for (const QString& name : entries) EXPECT_EQ(folder.Read(name), "kept") << name.toStdString();

  // An empty name has a message of its own, since there is no name to show.
  EXPECT_EQ(ErrorOf([&] { seemio::WriteRecord(QString(), Hex("01")); }),
            "Could not save: the file name is empty");
}

// A refused name reaches the terminal escaped like any other path in a message.
TEST(FileNames, ARefusedNameIsShownWithItsControlCharactersEscaped) {
  const QString name = QStringLiteral("\x1B[2Jout") + QChar(0xD800);
  // Dropping the first unit removes the raw escape character, and its visible form `\x1B` is put
  // in front again below. The name is relative, so a write that was not refused would land in the
  // working directory.
  const std::string shown = QString(name).mid(1).toStdString();
  EXPECT_EQ(ErrorOf([&] { seemio::WriteRecord(name, Hex("01")); }),
            "Could not save \\x1B" + shown +
                ": the name cannot be written in the system's file name encoding");
}

// A name that converts losslessly works as any other, a replacement character included.
TEST(FileNames, LosslessNamesWork) {
  TestFolder folder;
  // Here U+FFFD is really part of the name, so a replacement character in a converted name is no
  // proof that something was lost. The last name includes a character stored as a valid surrogate
  // pair.
  for (const QString& name : {QStringLiteral("caf\u00e9.seem"), QStringLiteral("out\uFFFD"),
                              QStringLiteral("\u4e2d\U0001F600")}) {
    seemio::WriteRecord(folder.Path(name), Hex("01 02"));
    EXPECT_EQ(seemio::ReadWholeFile(folder.Path(name), 4), Hex("01 02"));
  }
}

// The size is taken before the read; the file may grow or shrink before its bytes arrive.
// The read goes to the end of the file, whatever the size said.
TEST(ReadWholeFile, ReadsToTheEndOfAFileThatChangedAfterItsSizeWasTaken) {
  TestFolder folder;
  const QString path = folder.Write("f.seem", Hex("01 02 03"));
  // The buffer holds 8 bytes, so 8 is the last size accepted and 9 the first refused. The case of
  // 100000 bytes shows that the message gives the file's full size and not the amount read before
  // giving up.
  const struct {
    const char* label;
    QByteArray now;  // what the file holds when its bytes are read
    std::string expected_error;
    Bytes expected;
  } cases[] = {
      {"grew within the capacity", ToQByteArray(Hex("01 02 03 04 05")), "", Hex("01 02 03 04 05")},
      {"grew to the capacity", QByteArray(8, 'x'), "", Bytes(8, 'x')},
      {"grew past the capacity",
       QByteArray(9, 'x'),
       path.toStdString() + " is 9 bytes; this editor opens files of at most 8 bytes",
       {}},
      {"grew far past the capacity",
       QByteArray(100000, 'x'),
       path.toStdString() + " is 100000 bytes; this editor opens files of at most 8 bytes",
       {}},
      {"shrank", ToQByteArray(Hex("01")), "", Hex("01")},
      {"emptied", QByteArray(), "", Bytes{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Restores the three bytes that the previous case replaced, so that each load starts from the
    // same size.
    folder.Write("f.seem", Hex("01 02 03"));
    // The hook runs between taking the size and reading. It rewrites the same file, because a file
    // put there by a rename would not be seen through a descriptor that is already open.
    seemio::testing::SetBeforeReadHook([&] {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));  // truncates in place, same file
      file.write(c.now);
    });
    seemio::TFileBuffer buffer(8);
    const std::string error = ErrorOf([&] { seemio::LoadWhole(buffer, path); });
    // The hook refers to locals of this test and would also act on later loads, so it is cleared
    // as soon as the load returns.
    seemio::testing::SetBeforeReadHook({});
    EXPECT_EQ(error, c.expected_error);
    if (c.expected_error.empty()) {
      EXPECT_EQ(buffer.Length(), c.expected.size());
      EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), buffer.Contents().begin(),
                             buffer.Contents().end()));
    } else {
      EXPECT_EQ(buffer.Length(), 0u);  // all or nothing: the buffer is untouched
    }
  }
}

TEST(ReadWholeFile, OversizeNamesTheLimitGiven) {
  TestFolder folder;
  const QString path = folder.Write("scheme", QByteArray(400, 'x'));
  // The third argument replaces the usual words after the semicolon. The 304 is an upper limit
  // only: the 3-byte file below is returned without an error.
  EXPECT_EQ(ErrorOf([&] {
              seemio::ReadWholeFile(path, 304, QStringLiteral("a colour scheme is 304 bytes"));
            }),
            path.toStdString() + " is 400 bytes; a colour scheme is 304 bytes");
  EXPECT_EQ(seemio::ReadWholeFile(folder.Write("short", QByteArray(3, 'y')), 304,
                                  QStringLiteral("a colour scheme is 304 bytes")),
            Bytes(3, 'y'));
}

struct FileOwner {
  uid_t uid;
  gid_t gid;
  mode_t mode;
  bool operator==(const FileOwner&) const = default;
};

FileOwner OwnerOf(const QString& path) {
  struct stat status {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
  // The mask removes the file type and keeps the permission bits together with the set-id and
  // sticky bits.
  return {status.st_uid, status.st_gid, static_cast<mode_t>(status.st_mode & 07777)};
}

// A replacement keeps the old file's owner, group and permission bits. Setting another
// owner needs root, as the tests run.
TEST(WriteRecord, KeepsOwnerGroupAndMode) {
  TestFolder folder;
  // The cases change both ids, neither, the group alone and the user alone. Mode 0444 shows that a
  // file without write permission can still be replaced.
  const struct {
    uid_t uid;
    gid_t gid;
    mode_t mode;
  } cases[] = {{65534, 65534, 0640}, {0, 0, 0444}, {0, 65534, 0660}, {65534, 0, 0600}};
  for (const auto& c : cases) {
    const QString path = folder.Write("owned.seem", QByteArray("old"));
    const QByteArray name = QFile::encodeName(path);
    // Without root the first chown to another owner fails, and the whole test is then skipped
    // instead of failing.
    if (::chown(name.constData(), c.uid, c.gid) != 0) GTEST_SKIP() << "chown needs root";
    ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
    const FileOwner before = OwnerOf(path);
    seemio::WriteRecord(path, Hex("01 02"));
    EXPECT_EQ(folder.Read("owned.seem"), ToQByteArray(Hex("01 02")));
    EXPECT_EQ(OwnerOf(path), before) << std::oct << c.mode;
    EXPECT_EQ(folder.Entries(), QStringList{"owned.seem"});
  }
}

TEST(WriteRecord, NewFileTakesTheUsualModeLessTheUmask) {
  TestFolder folder;
  // The umask belongs to the whole process, so it is put back right after the write. The usual
  // 0666 less 027 gives 0640.
  const mode_t previous = ::umask(027);
  seemio::WriteRecord(folder.Path("new.seem"), Hex("01"));
  ::umask(previous);
  EXPECT_EQ(OwnerOf(folder.Path("new.seem")).mode, mode_t{0640});
}

// A hard-linked file is replaced, not written through: the other name keeps the old bytes.
TEST(WriteRecord, ReplacesAHardLinkedFileInsteadOfWritingThrough) {
  TestFolder folder;
  const QString path = folder.Write("a.seem", Hex("01"));
  // Both names now lead to the same stored file, so writing through one of them would change what
  // the other reads.
  ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                   QFile::encodeName(folder.Path("b.seem")).constData()),
            0);
  seemio::WriteRecord(path, Hex("02"));
  EXPECT_EQ(folder.Read("a.seem"), ToQByteArray(Hex("02")));
  EXPECT_EQ(folder.Read("b.seem"), ToQByteArray(Hex("01")));
}

// The answer is true when the path to save to and the path read from lead to the same file and
// that file no longer holds the bytes read. Saving elsewhere, to a path with no file, or with
// nothing read before gives false, whatever the contents are.
TEST(ChangedOnDisk, TellsAChangeOfTheVeryFileThatWasRead) {
  TestFolder folder;
  const Bytes read = Hex("01 02 03");
  const QString path = folder.Write("read.seem", read);
  const QString other = folder.Write("other.seem", Hex("09"));
  ASSERT_TRUE(QFile::link(path, folder.Path("link.seem")));
  const QString link = folder.Path("link.seem");
  const QString missing = folder.Path("missing.seem");
  const struct {
    const char* label;
    QByteArray now;  // what read.seem holds at the save
    QString save_to;
    QString read_from;
    bool changed;
  } cases[] = {
      {"same path, unchanged", ToQByteArray(read), path, path, false},
      {"same path, a byte changed", ToQByteArray(Hex("01 FF 03")), path, path, true},
      {"same path, grown", ToQByteArray(Hex("01 02 03 04")), path, path, true},
      {"same path, cut", ToQByteArray(Hex("01 02")), path, path, true},
      {"same path, emptied", QByteArray(), path, path, true},
      {"other file", ToQByteArray(Hex("01 FF 03")), other, path, false},
      {"no file there", ToQByteArray(Hex("01 FF 03")), missing, path, false},
      {"nothing was read", ToQByteArray(Hex("01 FF 03")), path, QString(), false},
      {"link to the file read, unchanged", ToQByteArray(read), link, path, false},
      {"link to the file read, changed", ToQByteArray(Hex("01 FF 03")), link, path, true},
      {"read through the link, changed", ToQByteArray(Hex("01 FF 03")), path, link, true},
  };
  for (const auto& c : cases) {
    // Rewritten for each case, since the paths and the links stay the same and only the contents
    // of read.seem differ.
    folder.Write("read.seem", c.now);
    EXPECT_EQ(seemio::ChangedOnDisk(c.save_to, c.read_from, read), c.changed) << c.label;
  }
  // Replaced by another program through a rename: the path now names a new file.
  folder.Write("new.seem", Hex("01 02 04"));
  ASSERT_EQ(::rename(QFile::encodeName(folder.Path("new.seem")).constData(),
                     QFile::encodeName(path).constData()),
            0);
  // The call gets only paths and bytes, so it looks at whatever the path names now. The new file
  // ends in 04 where 03 was read, which counts as a change.
  EXPECT_TRUE(seemio::ChangedOnDisk(path, path, read));
  // Made a folder: it cannot hold what was read.
  QFile::remove(path);
  QDir().mkdir(path);
  // A folder at the path gives true and not an error.
  EXPECT_TRUE(seemio::ChangedOnDisk(path, path, read));
}

}  // namespace
