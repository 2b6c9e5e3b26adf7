#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "seemio/fault_injection.h"
#include "seemio/file_buffer.h"
#include "seemio/file_session.h"
#include "tests/support/error_of.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using seemio::FileError;
using seemio::FileSession;
using Bytes = std::vector<std::uint8_t>;
using Folder = testing_support::ScratchFolder;

using testing_support::ErrorOf;

// Files read one after another into one editor's buffer: each read replaces only its own
// length, so what a shorter file does not cover keeps what the longer one left.
TEST(ReadWholeFile, EachFileReadFillsItsOwnLengthOfTheBuffer) {
  const struct {
    const char* label;
    std::size_t capacity;
    std::vector<Bytes> files;  // read in turn
    Bytes buffer;              // every byte of the buffer after the last
  } cases[] = {
      {"one file", 8, {{1, 2, 3}}, {1, 2, 3, 0, 0, 0, 0, 0}},
      {"a shorter file after a longer",
       6,
       {{0x11, 0x22, 0x33, 0x44, 0x55}, {0xAA}},
       {0xAA, 0x22, 0x33, 0x44, 0x55, 0}},
      {"an empty file after another", 4, {{1, 2}, {}}, {1, 2, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Folder folder;
    FileSession session;
    seemio::TFileBuffer buffer(c.capacity);
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      const fs::path path = folder.Write("file" + std::to_string(i), c.files[i]);
      ASSERT_TRUE(buffer.Assign(session.Read(path, c.capacity)));
    }
    EXPECT_EQ(buffer.Length(), c.files.back().size());
    EXPECT_EQ(buffer.Snapshot(), c.buffer);
  }
}

TEST(ReadWholeFile, OversizeNamesTheLimitGiven) {
  Folder folder;
  const fs::path path = folder.Write("scheme", Bytes(400, 'x'));
  EXPECT_EQ(ErrorOf([&] { seemio::ReadWholeFile(path, 304, "a colour scheme is 304 bytes"); }),
            seemio::ShownPath(path) + " is 400 bytes; a colour scheme is 304 bytes");
  EXPECT_EQ(seemio::ReadWholeFile(folder.Write("short", Bytes(3, 'y')), 304,
                                  "a colour scheme is 304 bytes"),
            Bytes(3, 'y'));
}

// The size is taken before the read; the file may grow or shrink before its bytes arrive.
// The read goes to the end of the file, whatever the size said, and gives all or nothing.
TEST(ReadWholeFile, ReadsToTheEndOfAFileThatChangedAfterItsSizeWasTaken) {
  Folder folder;
  const fs::path path = folder.Path("f.seem");
  const std::string shown = seemio::ShownPath(path);
  const struct {
    const char* label;
    Bytes now;  // what the file holds when its bytes are read
    std::string expected_error;
  } cases[] = {
      {"grew within the capacity", {1, 2, 3, 4, 5}, ""},
      {"grew to the capacity", Bytes(8, 'x'), ""},
      {"grew past the capacity", Bytes(9, 'x'),
       shown + " is 9 bytes; this editor opens files of at most 8 bytes"},
      {"grew far past the capacity", Bytes(100000, 'x'),
       shown + " is 100000 bytes; this editor opens files of at most 8 bytes"},
      {"shrank", {1}, ""},
      {"emptied", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    folder.Write("before.seem", {9});
    FileSession session;
    session.Read(folder.Path("before.seem"), 8);
    folder.Write("f.seem", {1, 2, 3});
    // Truncated and written in place: the same file, now with other contents.
    seemio::testing::SetBeforeReadHook([&] { folder.Write("f.seem", c.now); });
    Bytes read;
    const std::string error = ErrorOf([&] { read = session.Read(path, 8); });
    seemio::testing::SetBeforeReadHook({});
    EXPECT_EQ(error, c.expected_error);
    if (c.expected_error.empty()) {
      EXPECT_EQ(read, c.now);
      EXPECT_EQ(session.Path(), path);
    } else {
      // All or nothing: the session keeps the file it had.
      EXPECT_EQ(session.Path(), folder.Path("before.seem"));
      EXPECT_EQ(Bytes(session.Bytes().begin(), session.Bytes().end()), Bytes{9});
    }
  }
}

// What a save's changed-on-disk check reads: the start of a file, or all of a shorter one.
TEST(ReadFilePrefix, ReadsAtMostTheCountFromTheStart) {
  Folder folder;
  EXPECT_EQ(seemio::ReadFilePrefix(folder.Write("long", {1, 2, 3, 4}), 3), (Bytes{1, 2, 3}));
  EXPECT_EQ(seemio::ReadFilePrefix(folder.Write("short", {1}), 3), Bytes{1});
  EXPECT_EQ(seemio::ReadFilePrefix(folder.Write("empty", {}), 3), Bytes{});
  // A device that never ends.
#ifdef _WIN32
  const std::string device = "NUL";
#else
  const std::string device = "/dev/zero";
#endif
  EXPECT_EQ(ErrorOf([&] { seemio::ReadFilePrefix(device, 3); }),
            "Could not read " + device + ": it is not a regular file");
}

}  // namespace
