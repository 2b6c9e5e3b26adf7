#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace testing_support {

// Bytes written as hex, spaces ignored: "00 41 FF".
std::vector<std::uint8_t> Hex(const char* text);
QByteArray ToQByteArray(const std::vector<std::uint8_t>& bytes);

// A scratch folder for a test's files, removed afterwards.
class TestFolder {
 public:
  TestFolder();
  QString Path(const QString& name) const;
  QString Write(const QString& name, const QByteArray& bytes) const;
  QString Write(const QString& name, const std::vector<std::uint8_t>& bytes) const;
  QByteArray Read(const QString& name) const;
  bool Exists(const QString& name) const;
  // Names of all entries, so a test can see that no temporary file was left behind.
  QStringList Entries() const;

 private:
  QTemporaryDir dir_;
};

QByteArray ReadFile(const QString& path);

}  // namespace testing_support
