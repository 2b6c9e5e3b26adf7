#include "seemio/file_access.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace seemio {
namespace {

namespace fs = std::filesystem;

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void Fail(const QString& verb, const QString& path, const QString& reason) {
  throw FileError(
      QStringLiteral("Could not %1 %2: %3").arg(verb, Shown(path), reason).toStdString());
}

fs::path FsPath(const QString& path) { return fs::path(path.toStdU16String()); }

// Folders, FIFOs and devices are refused before they are opened: opening a FIFO would block
// and a save would replace it with a regular file. A missing path is left to the open call,
// which reports it in the system's words.
void RequireRegularFileIfPresent(const QString& verb, const QString& path) {
  std::error_code error;
  const fs::file_status status = fs::status(FsPath(path), error);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    Fail(verb, path,
         fs::is_directory(status) ? QStringLiteral("it is a folder, not a file")
                                  : QStringLiteral("it is not a regular file"));
  }
}

std::vector<std::uint8_t> ReadUpTo(const QString& path, std::size_t limit, bool refuse_larger) {
  const QString verb = QStringLiteral("read");
  RequireRegularFileIfPresent(verb, path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(verb, path, file.errorString());
  const qint64 size = file.size();
  if (refuse_larger && static_cast<std::uint64_t>(size) > limit) {
    throw FileError(QStringLiteral("%1 is %2 bytes; this editor opens files of at most %3 bytes")
                        .arg(Shown(path))
                        .arg(size)
                        .arg(static_cast<qulonglong>(limit))
                        .toStdString());
  }
  return ReadExactly(file, std::min<qint64>(size, static_cast<qint64>(limit)), path);
}

// Writes every byte to a file opened unbuffered. A write the system cuts short (a full disk,
// a file size limit) is repeated for the rest, so that the system's reason for the failure
// shows; a buffered QSaveFile would meet the short write only while committing, and commit
// the cut file in place of the old one.
bool WriteAll(QFileDevice& file, std::span<const std::uint8_t> bytes) {
  const char* data = reinterpret_cast<const char*>(bytes.data());
  qint64 left = static_cast<qint64>(bytes.size());
  while (left > 0) {
    const qint64 written = file.write(data, left);
    if (written <= 0) return false;
    data += written;
    left -= written;
  }
  return true;
}

QString WriteFailure(const QFileDevice& file) {
  return file.error() == QFileDevice::NoError ? QStringLiteral("the system took no more bytes")
                                              : file.errorString();
}

// A save through a symbolic link writes the file it points to and keeps the link.
QString SaveTarget(const QString& path) {
  std::error_code error;
  const fs::path p = FsPath(path);
  if (fs::is_symlink(fs::symlink_status(p, error))) {
    const fs::path target = fs::weakly_canonical(p, error);
    if (!error) return QString::fromStdU16String(target.u16string());
  }
  return path;
}

}  // namespace

std::vector<std::uint8_t> ReadExactly(QIODevice& device, std::int64_t count, const QString& path) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  qint64 got = 0;
  while (got < count) {
    const qint64 n = device.read(reinterpret_cast<char*>(bytes.data()) + got, count - got);
    if (n < 0) Fail(QStringLiteral("read"), path, device.errorString());
    if (n == 0) break;
    got += n;
  }
  if (got != count) {
    Fail(QStringLiteral("read"), path,
         QStringLiteral("the file ended after %1 of %2 bytes").arg(got).arg(count));
  }
  return bytes;
}

std::vector<std::uint8_t> ReadWholeFile(const QString& path, std::size_t capacity) {
  return ReadUpTo(path, capacity, true);
}

std::vector<std::uint8_t> ReadFilePrefix(const QString& path, std::size_t count) {
  return ReadUpTo(path, count, false);
}

void LoadWhole(TFileBuffer& buffer, const QString& path) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path, buffer.Capacity());
  buffer.Assign(bytes);
}

void SaveWhole(const TFileBuffer& buffer, const QString& path) {
  WriteRecord(path, buffer.Contents());
}

void WriteRecord(const QString& path, std::span<const std::uint8_t> bytes) {
  const QString verb = QStringLiteral("save");
  RequireRegularFileIfPresent(verb, path);
  QSaveFile file(SaveTarget(path));
  // Never fall back to writing the target directly: that would empty it before the new
  // bytes are safe.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    Fail(verb, path, file.errorString());
  }
  if (!WriteAll(file, bytes)) {
    const QString reason = WriteFailure(file);
    file.cancelWriting();
    file.commit();  // removes the temporary file
    Fail(verb, path, reason);
  }
  if (!file.commit()) Fail(verb, path, file.errorString());
}

void WriteInPlace(const QString& path, std::int64_t offset, std::span<const std::uint8_t> bytes) {
  const QString verb = QStringLiteral("change");
  RequireRegularFileIfPresent(verb, path);
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
    Fail(verb, path, file.errorString());
  }
  if (!file.seek(offset)) Fail(verb, path, file.errorString());
  if (!WriteAll(file, bytes)) Fail(verb, path, WriteFailure(file));
  file.close();
  if (file.error() != QFileDevice::NoError) Fail(verb, path, file.errorString());
}

}  // namespace seemio
