/*
 * Gives tests a temporary folder to write, read and list files in, and builds sample file
 * contents. Names are resolved against the folder by Path. A folder that cannot be made or a file
 * that cannot be written throws, while a file that cannot be read gives an empty array, just as an
 * empty file does.
 */
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace testing_support {

QByteArray ToQByteArray(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

TestFolder::TestFolder() {
  if (!dir_.isValid()) throw std::runtime_error("cannot make a temporary folder");
}

QString TestFolder::Path(const QString& name) const { return dir_.filePath(name); }

QString TestFolder::Write(const QString& name, const QByteArray& bytes) const {
  QFile file(Path(name));
  // WriteOnly truncates, so writing a name again replaces its contents.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write test file");
  }
  return Path(name);
}

QString TestFolder::Write(const QString& name, const std::vector<std::uint8_t>& bytes) const {
  return Write(name, ToQByteArray(bytes));
}

QByteArray TestFolder::Read(const QString& name) const { return ReadFile(Path(name)); }

bool TestFolder::Exists(const QString& name) const { return QFile::exists(Path(name)); }

QStringList TestFolder::Entries() const {
  return QDir(dir_.path())
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QByteArray GainTableFile(int earpiece, int speakerphone) {
  QByteArray bytes(90, '\x21');
  // Offsets 13 and 49 are then overwritten by the arguments, so 4 stays at 25, 73 and 78.
  for (const int offset : {13, 25, 49, 73, 78}) bytes[offset] = 4;
  // The cast keeps the low eight bits: 260 would be stored as 4.
  bytes[13] = static_cast<char>(earpiece);
  bytes[49] = static_cast<char>(speakerphone);
  return bytes;
}

}  // namespace testing_support
