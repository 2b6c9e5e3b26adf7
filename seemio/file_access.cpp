#include "seemio/file_access.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <filesystem>
#include <optional>

namespace seemio {
namespace {

namespace fs = std::filesystem;

// Shown as the file session shows paths: a zero character would end the message there, a
// control character could clear the terminal.
std::string Shown(const QString& path) {
  return ShownPath(fs::path(QDir::toNativeSeparators(path).toStdString()));
}

// The path the system is given for `path`. A name whose bytes do not come back as the same
// text (a lone surrogate, a zero character that would end the name early) would open or
// replace some other file, so it is refused before anything is opened. An empty name is left
// to the file session, which refuses it in its own words.
fs::path SystemPath(const char* verb, const QString& path) {
  if (path.isEmpty()) return {};
  const QByteArray name = QFile::encodeName(path);
  std::optional<fs::path> system_path;
  if (!name.contains('\0') && QFile::decodeName(name) == path) {
    system_path =
        PathFromUtf8(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
  }
  if (!system_path) throw UnwritableName(verb, Shown(path));
  return *system_path;
}

}  // namespace

std::vector<std::uint8_t> ReadExactly(QIODevice& device, std::int64_t count, const QString& path) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  qint64 got = 0;
  while (got < count) {
    const qint64 n = device.read(reinterpret_cast<char*>(bytes.data()) + got, count - got);
    if (n < 0) {
      throw FileError("Could not read " + Shown(path) + ": " + device.errorString().toStdString());
    }
    if (n == 0) break;
    got += n;
  }
  if (got != count) {
    throw FileError("Could not read " + Shown(path) + ": the file ended after " +
                    std::to_string(got) + " of " + std::to_string(count) + " bytes");
  }
  return bytes;
}

std::vector<std::uint8_t> ReadWholeFile(const QString& path, std::size_t capacity,
                                        const QString& limit_text) {
  return ReadWholeFile(SystemPath("read", path), capacity, limit_text.toStdString());
}

std::vector<std::uint8_t> ReadFilePrefix(const QString& path, std::size_t count) {
  return ReadFilePrefix(SystemPath("read", path), count);
}

void LoadWhole(TFileBuffer& buffer, const QString& path) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path, buffer.Capacity());
  buffer.Assign(bytes);
}

void SaveWhole(const TFileBuffer& buffer, const QString& path) {
  WriteRecord(path, buffer.Contents());
}

void WriteRecord(const QString& path, std::span<const std::uint8_t> bytes) {
  FileSession().Save(SystemPath("save", path), bytes);
}

void WriteInPlace(const QString& path, std::int64_t offset, std::span<const std::uint8_t> bytes) {
  WriteInPlace(SystemPath("change", path), offset, bytes);
}

bool ChangedOnDisk(const QString& path, const QString& read_path,
                   std::span<const std::uint8_t> read_bytes) {
  if (read_path.isEmpty()) return false;
  const fs::path target = SystemPath("save", path);
  FileSession session;
  session.Settle(SystemPath("read", read_path), read_bytes);
  return session.ChangedOnDisk(target);
}

}  // namespace seemio
