#pragma once

#include <QString>

class QIODevice;

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "seemio/file_buffer.h"
#include "seemio/file_session.h"

// The file layer as the windows and seemtool call it today, with QString paths, until they
// hold a FileSession. Every call checks the name and goes to the std-only file session.
namespace seemio {

// Reads a whole regular file of at most `capacity` bytes, all or nothing. A larger file is
// refused with "PATH is N bytes; " and `limit_text`, or by default "this editor opens files
// of at most CAPACITY bytes".
std::vector<std::uint8_t> ReadWholeFile(const QString& path, std::size_t capacity,
                                        const QString& limit_text = {});

// Reads the first `count` bytes of a regular file, or all of a shorter one.
std::vector<std::uint8_t> ReadFilePrefix(const QString& path, std::size_t count);

// Reads exactly `count` bytes from an open device; fewer is a failure of reading `path`.
std::vector<std::uint8_t> ReadExactly(QIODevice& device, std::int64_t count, const QString& path);

// Reads a whole file into the buffer. On failure the buffer and its length stay as they were.
void LoadWhole(TFileBuffer& buffer, const QString& path);

// Writes the buffer's first Length bytes, replacing the file atomically.
void SaveWhole(const TFileBuffer& buffer, const QString& path);

// Creates or replaces a file with exactly these bytes, atomically: the old file stays whole
// until the new one is complete.
void WriteRecord(const QString& path, std::span<const std::uint8_t> bytes);

// Writes bytes at `offset` of an existing file without truncating it. A write past the end
// grows the file, with zero bytes in between.
void WriteInPlace(const QString& path, std::int64_t offset, std::span<const std::uint8_t> bytes);

// A name written as a literal would fit both the QString and the path forms.
inline std::vector<std::uint8_t> ReadWholeFile(const char* path, std::size_t capacity) {
  return ReadWholeFile(QString::fromUtf8(path), capacity);
}
inline std::vector<std::uint8_t> ReadFilePrefix(const char* path, std::size_t count) {
  return ReadFilePrefix(QString::fromUtf8(path), count);
}
inline void WriteInPlace(const char* path, std::int64_t offset,
                         std::span<const std::uint8_t> bytes) {
  WriteInPlace(QString::fromUtf8(path), offset, bytes);
}

// True when a save to `path` would replace the very file that was read from `read_path`
// and that file no longer holds `read_bytes`: another program changed it since it was read.
// A save to another file, or to a path where no file stands now, gives false.
bool ChangedOnDisk(const QString& path, const QString& read_path,
                   std::span<const std::uint8_t> read_bytes);

}  // namespace seemio
