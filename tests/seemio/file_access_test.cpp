#include "seemio/file_access.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <filesystem>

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
  EXPECT_EQ(buffer.Length(), 3u);
  EXPECT_EQ(buffer.Data, Hex("01 02 03 00 00 00 00 00"));
}

TEST(LoadWhole, ShorterFileAfterLongerKeepsTheTail) {
  TestFolder folder;
  seemio::TFileBuffer buffer(6);
  seemio::LoadWhole(buffer, folder.Write("long", Hex("11 22 33 44 55")));
  seemio::LoadWhole(buffer, folder.Write("short", Hex("AA")));
  EXPECT_EQ(buffer.Length(), 1u);
  EXPECT_EQ(buffer.Data, Hex("AA 22 33 44 55 00"));
}

TEST(LoadWhole, EmptyFileGivesLengthZero) {
  TestFolder folder;
  seemio::TFileBuffer buffer(4);
  seemio::LoadWhole(buffer, folder.Write("a", Hex("01 02")));
  seemio::LoadWhole(buffer, folder.Write("empty", QByteArray()));
  EXPECT_EQ(buffer.Length(), 0u);
  EXPECT_EQ(buffer.Data, Hex("01 02 00 00"));
}

// Every refused read names the file and leaves the buffer exactly as it was.
TEST(LoadWhole, RefusedReadsNameTheFileAndChangeNothing) {
  TestFolder folder;
  const QString fifo = folder.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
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
    seemio::TFileBuffer buffer(4);
    seemio::LoadWhole(buffer, folder.Write("before", Hex("01 02 03")));
    EXPECT_EQ(ErrorOf([&] { seemio::LoadWhole(buffer, c.path); }), c.expected);
    EXPECT_EQ(buffer.Length(), 3u);
    EXPECT_EQ(buffer.Data, Hex("01 02 03 00"));
  }
}

TEST(ReadExactly, ShortReadIsAFailure) {
  QByteArray data("abc");
  QBuffer device(&data);
  ASSERT_TRUE(device.open(QIODevice::ReadOnly));
  EXPECT_EQ(ErrorOf([&] { seemio::ReadExactly(device, 5, "x.seem"); }),
            "Could not read x.seem: the file ended after 3 of 5 bytes");
}

TEST(ReadFilePrefix, ReadsAtMostTheCountFromTheStart) {
  TestFolder folder;
  EXPECT_EQ(seemio::ReadFilePrefix(folder.Write("long", Hex("01 02 03 04")), 3), Hex("01 02 03"));
  EXPECT_EQ(seemio::ReadFilePrefix(folder.Write("short", Hex("01")), 3), Hex("01"));
}

TEST(SaveWhole, WritesExactlyLengthBytes) {
  TestFolder folder;
  seemio::TFileBuffer buffer(8);
  seemio::LoadWhole(buffer, folder.Write("long", Hex("01 02 03 04 05")));
  seemio::LoadWhole(buffer, folder.Write("short", Hex("09 08")));
  buffer.Data[4] = 0x77;  // a change beyond Length never reaches the file
  seemio::SaveWhole(buffer, folder.Path("out"));
  EXPECT_EQ(folder.Read("out"), ToQByteArray(Hex("09 08")));

  seemio::TFileBuffer fresh(8);
  seemio::SaveWhole(fresh, folder.Path("empty"));
  EXPECT_TRUE(folder.Exists("empty"));
  EXPECT_TRUE(folder.Read("empty").isEmpty());
}

TEST(WriteRecord, ReplacesAnExistingFileWhole) {
  TestFolder folder;
  const QString path = folder.Write("r.seem", QByteArray(100, 'x'));
  seemio::WriteRecord(path, Hex("00 00 FF"));
  EXPECT_EQ(folder.Read("r.seem"), ToQByteArray(Hex("00 00 FF")));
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
  EXPECT_NE(ErrorOf([&] {
              seemio::WriteRecord(in_missing, Hex("01"));
            }).find("Could not save " + in_missing.toStdString() + ": "),
            std::string::npos);
  EXPECT_EQ(ErrorOf([&] { seemio::WriteRecord("/dev/null", Hex("01")); }),
            "Could not save /dev/null: it is not a regular file");
  QStringList expected{"dir.seem", "fifo"};
  EXPECT_EQ(folder.Entries(), expected);
}

TEST(WriteRecord, SavingThroughALinkWritesItsTargetAndKeepsTheLink) {
  TestFolder folder;
  const QString target = folder.Write("target.seem", Hex("01"));
  ASSERT_TRUE(QFile::link(target, folder.Path("link.seem")));
  seemio::WriteRecord(folder.Path("link.seem"), Hex("02 03"));
  EXPECT_TRUE(QFileInfo(folder.Path("link.seem")).isSymLink());
  EXPECT_EQ(folder.Read("target.seem"), ToQByteArray(Hex("02 03")));
}

TEST(WriteInPlace, ChangesOnlyTheBytesWritten) {
  TestFolder folder;
  const QString path = folder.Write("004a.seem", QByteArray(50, '\x05'));
  seemio::WriteInPlace(path, 39, Hex("01"));
  QByteArray expected(50, '\x05');
  expected[39] = 1;
  EXPECT_EQ(folder.Read("004a.seem"), expected);
}

TEST(WriteInPlace, GrowsAShorterFileWithZeros) {
  TestFolder folder;
  const QString path = folder.Write("004a.seem", Hex("07 07"));
  seemio::WriteInPlace(path, 39, Hex("01"));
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
  EXPECT_FALSE(folder.Exists("missing.seem"));
  EXPECT_EQ(ErrorOf([&] { seemio::WriteInPlace("/dev/zero", 39, Hex("01")); }),
            "Could not change /dev/zero: it is not a regular file");
}

}  // namespace
