#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "tests/cli/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunTool;
using testing_support::TestFolder;

const QString kGolden = QStringLiteral(GOLDEN_DIR);

// The members --json views gained with the fields' stable keys, each first in its object or
// after another such member. Taken out, every view must read exactly as captured: the keys
// are added, nothing else changes.
QByteArray WithoutKeys(const std::string& out) {
  static const QRegularExpression keys(
      QStringLiteral("\"(key|extra_key|style_name_key)\": \"[^\"\\\\]*\", "));
  return QString::fromStdString(out).remove(keys).toUtf8();
}

// Each line of cases.txt is NAME, a tab and the arguments; OUT stands for the output file.
// expected/NAME.out holds what the command prints, expected/NAME.bin what it writes. Both
// were captured from the tool before its JSON and option handling moved to libraries, so a
// difference here is a change of the output contract.
TEST(SeemtoolGolden, EveryCommandPrintsAndWritesAsCaptured) {
  const QByteArray cases = ReadFile(kGolden + QStringLiteral("/cases.txt"));
  ASSERT_FALSE(cases.isEmpty());
  const QStringList inputs = {"0032_0001.seem", "004a_0001.seem", "0061_0001.seem",
                              "gain_table.bin", "mma_ucp",        "spcolor.sch"};
  for (const QByteArray& line : cases.split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    const QString name = QString::fromUtf8(line.left(line.indexOf('\t')));
    TestFolder folder;
    for (const QString& input : inputs) {
      ASSERT_TRUE(QFile::copy(kGolden + "/" + input, folder.Path(input)));
    }
    QStringList arguments;
    for (const QString& word :
         QString::fromUtf8(line.mid(line.indexOf('\t') + 1)).split(' ', Qt::SkipEmptyParts)) {
      arguments << (word == "OUT"           ? folder.Path("OUT")
                    : inputs.contains(word) ? folder.Path(word)
                                            : word);
    }
    const auto result = RunTool(arguments);
    EXPECT_EQ(result.exit_code, 0) << name.toStdString() << ": " << result.err;
    const QString expected = kGolden + "/expected/" + name;
    EXPECT_EQ(WithoutKeys(result.out),
              QFile::exists(expected + ".out") ? ReadFile(expected + ".out") : QByteArray())
        << name.toStdString();
    // The bits view shows a byte, not fields.
    if (name.endsWith(QStringLiteral("_json")) && !name.startsWith(QStringLiteral("bits"))) {
      EXPECT_NE(result.out.find("\"key\": "), std::string::npos) << name.toStdString();
    }
    if (QFile::exists(expected + ".bin")) {
      EXPECT_EQ(folder.Read("OUT"), ReadFile(expected + ".bin")) << name.toStdString();
    } else {
      EXPECT_FALSE(folder.Exists("OUT")) << name.toStdString();
    }
  }
}

}  // namespace
