#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

#include "tests/support/hex_bytes.h"

namespace testing_support {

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

// A gain table of 90 bytes with the earpiece and speakerphone levels given, the other levels 4
// and every other byte 0x21.
QByteArray GainTableFile(int earpiece, int speakerphone);

}  // namespace testing_support
