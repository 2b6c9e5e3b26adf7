#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "tests/cli/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunTool;
using testing_support::TestFolder;

const QString kGolden = QStringLiteral(GOLDEN_DIR);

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
    EXPECT_EQ(QByteArray::fromStdString(result.out),
              QFile::exists(expected + ".out") ? ReadFile(expected + ".out") : QByteArray())
        << name.toStdString();
    if (QFile::exists(expected + ".bin")) {
      EXPECT_EQ(folder.Read("OUT"), ReadFile(expected + ".bin")) << name.toStdString();
    } else {
      EXPECT_FALSE(folder.Exists("OUT")) << name.toStdString();
    }
  }
}

}  // namespace
