#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/cli/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using testing_support::RunTool;
using testing_support::TestFolder;

QByteArray GainFile() {
  QByteArray bytes(90, '\x33');
  for (const int offset : {13, 25, 49, 73, 78}) bytes[offset] = 4;
  return bytes;
}

QProcess* Start(const QStringList& arguments) {
  auto* process = new QProcess;
  process->setProgram(QStringLiteral(SEEMTOOL_PATH));
  process->setArguments(arguments);
  process->setStandardInputFile(QProcess::nullDevice());
  process->start();
  return process;
}

// Two saves of one file started together: each either lands or is refused because the other
// changed the file first; a save that reports success is never lost.
TEST(SeemtoolSafety, TwoSavesAtOnceNeverLoseOne) {
  TestFolder folder;
  int both = 0;
  for (int round = 0; round < 60; ++round) {
    const QString file = folder.Write("gain_table.bin", GainFile());
    QProcess* first = Start({"gain", file, "--set", "1=1", "-o", file});
    QProcess* second = Start({"gain", file, "--set", "2=2", "-o", file});
    ASSERT_TRUE(first->waitForFinished(30000));
    ASSERT_TRUE(second->waitForFinished(30000));
    const QByteArray result = folder.Read("gain_table.bin");
    for (const auto& [process, offset, value] :
         {std::tuple{first, 13, 1}, std::tuple{second, 25, 2}}) {
      if (process->exitCode() == 0) {
        EXPECT_EQ(result[offset], value) << "round " << round << ": a reported save was lost";
      } else {
        EXPECT_EQ(process->exitCode(), 1);
        EXPECT_NE(process->readAllStandardError().indexOf("changed on disk"), -1);
        EXPECT_EQ(result[offset], 4) << "round " << round;
      }
    }
    both += first->exitCode() == 0 && second->exitCode() == 0;
    delete first;
    delete second;
  }
  SUCCEED() << both << " of 60 rounds landed both saves";
}

// `lcd-enable` changes byte 39 in place while `options` saves the same file: the change takes
// the save's lock, so it either lands before the save's check, which then refuses, or goes into
// the file the save put in place. A command that reports success has its change in the file.
TEST(SeemtoolSafety, AChangeInPlaceAndASaveAtOnceNeverLoseOne) {
  TestFolder folder;
  QByteArray options(449, '\0');
  options[39] = 2;
  int both = 0;
  for (int round = 0; round < 100; ++round) {
    const QString file = folder.Write("004a_0001.seem", options);
    QProcess* save = Start({"options", file, "--on", "lock-phone-on-startup", "-o", file});
    QProcess* change = Start({"lcd-enable", file});
    ASSERT_TRUE(save->waitForFinished(30000));
    ASSERT_TRUE(change->waitForFinished(30000));
    const QByteArray result = folder.Read("004a_0001.seem");
    EXPECT_EQ(change->exitCode(), 0) << change->readAllStandardError().toStdString();
    EXPECT_EQ(result[39], 1) << "round " << round << ": a reported change was lost";
    if (save->exitCode() == 0) {
      EXPECT_EQ(result[42], 1) << "round " << round << ": a reported save was lost";
    } else {
      EXPECT_EQ(save->exitCode(), 1);
      EXPECT_NE(save->readAllStandardError().indexOf("changed on disk"), -1);
      EXPECT_EQ(result[42], 0) << "round " << round;
    }
    both += save->exitCode() == 0;
    delete save;
    delete change;
  }
  EXPECT_EQ(folder.Entries(), QStringList{"004a_0001.seem"});
  SUCCEED() << both << " of 100 rounds landed both";
}

// A preview is never drawn over the scheme read or the scheme written, by name or link.
TEST(SeemtoolSafety, PreviewPathThatIsTheSchemeIsAUsageError) {
  TestFolder folder;
  const QByteArray scheme(304, '\x11');
  const QString file = folder.Write("spcolor.sch", scheme);
  ASSERT_EQ(::symlink("spcolor.sch", folder.Path("link.sch").toUtf8().constData()), 0);
  const QString out = folder.Path("out.sch");
  const QStringList cases[] = {
      {"scheme", file, "--colour", "1=#FF0000", "--preview", file},
      {"scheme", file, "--colour", "1=#FF0000", "--preview", folder.Path("link.sch")},
      {"scheme", file, "--preview", out, "-o", out},
      {"scheme", "--new", "--preview", folder.Path("./out.sch"), "-o", out},
  };
  for (const QStringList& arguments : cases) {
    const auto result = RunTool(arguments);
    EXPECT_EQ(result.exit_code, 2) << arguments.join(' ').toStdString() << result.err;
    EXPECT_NE(result.err.find("--preview"), std::string::npos) << result.err;
    EXPECT_EQ(folder.Read("spcolor.sch"), scheme);
    EXPECT_FALSE(folder.Exists("out.sch"));
  }
}

// What a command prints has reached its file, or the command fails.
TEST(SeemtoolSafety, AnOutputStreamThatCannotBeWrittenFails) {
  TestFolder folder;
  const QString file = folder.Write("gain_table.bin", GainFile());
  QProcess process;
  process.setProgram(QStringLiteral(SEEMTOOL_PATH));
  process.setArguments({"gain", file, "--json"});
  process.setStandardOutputFile(QStringLiteral("/dev/full"));
  process.start();
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_NE(process.readAllStandardError().indexOf("could not write to standard output"), -1);
}

// An output that is a stream is written as one; the file it leads to is never replaced.
TEST(SeemtoolSafety, StandardOutputIsAStreamNotAFileToReplace) {
  TestFolder folder;
  const QString log = folder.Write("log", QByteArray("old lines\n"));
  for (const char* out : {"/dev/stdout", "-", "/proc/self/fd/1"}) {
    QProcess process;
    process.setProgram(QStringLiteral(SEEMTOOL_PATH));
    process.setArguments({"gprs", "-o", out});
    process.setStandardOutputFile(log, QIODevice::Append);
    process.start();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << out << process.readAllStandardError().toStdString();
  }
  const QByteArray record = QByteArray::fromHex("0000") + QByteArray(24, '\xFF');
  EXPECT_EQ(folder.Read("log"), QByteArray("old lines\n") + record + record + record);
}

// Runs a line of bash with $T standing for seemtool and the current folder at `folder`, as a
// user types redirections and process substitutions.
testing_support::ToolResult RunShell(const TestFolder& folder, const QString& line) {
  QProcess process;
  process.setProgram(QStringLiteral("bash"));
  process.setArguments({"-c", line});
  process.setWorkingDirectory(folder.Path(QString()));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("T"), QStringLiteral(SEEMTOOL_PATH));
  process.setProcessEnvironment(environment);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start();
  process.waitForFinished(60000);
  return {process.exitCode(), process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

// A command that cannot print what it found fails with 1, whatever it found, and says what it
// saved all the same.
TEST(SeemtoolSafety, OutputThatCannotBeWrittenIsAFailureOfItsOwn) {
  TestFolder folder;
  QByteArray loud = GainFile();
  loud[13] = 12;  // a level above what the editor shows: check warns
  folder.Write("gain_table.bin", GainFile());
  folder.Write("loud.bin", loud);
  const struct {
    const char* line;
    const char* said;
  } cases[] = {
      {"$T diff gain gain_table.bin loud.bin > /dev/full", "could not write to standard output"},
      {"$T check loud.bin --kind gain >&-", "could not write to standard output"},
      {"$T diff gain gain_table.bin loud.bin --json >&-", "could not write to standard output"},
  };
  for (const auto& c : cases) {
    const auto result = RunShell(folder, QString::fromUtf8(c.line));
    EXPECT_EQ(result.exit_code, 1) << c.line << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << c.line << result.err;
  }
  // The file is saved before the changes are printed: the message says so.
  QByteArray tuned = GainFile();
  tuned[13] = 7;
  folder.Write("tuned.bin", tuned);
  ASSERT_EQ(
      RunShell(folder, "$T diff gain gain_table.bin tuned.bin --json > tweak.json").exit_code, 3);
  const auto applied = RunShell(folder, "$T apply gain_table.bin tweak.json -o gain_table.bin >&-");
  EXPECT_EQ(applied.exit_code, 1) << applied.err;
  EXPECT_NE(applied.err.find("gain_table.bin was saved"), std::string::npos) << applied.err;
  EXPECT_EQ(folder.Read("gain_table.bin"), tuned);
}

// A patch or text form is read from any stream as from standard input: a pipe, a process
// substitution, a named pipe; a standard input that is closed cannot be read.
TEST(SeemtoolSafety, PatchesAndTextFormsAreReadFromStreams) {
  TestFolder folder;
  QByteArray tuned = GainFile();
  tuned[25] = 7;
  folder.Write("gain_table.bin", GainFile());
  folder.Write("tuned.bin", tuned);
  ASSERT_EQ(RunShell(folder, "$T diff gain gain_table.bin tuned.bin --json > p.json").exit_code, 3);
  const char* ways[] = {
      "$T apply gain_table.bin <(cat p.json) -o out.bin",
      "$T apply gain_table.bin - -o out.bin < p.json",
      "cat p.json | $T apply gain_table.bin - -o out.bin",
      "$T apply gain_table.bin /dev/stdin -o out.bin < p.json",
      "mkfifo pipe && (cat p.json > pipe &) && $T apply gain_table.bin pipe -o out.bin",
      "$T import <($T export tuned.bin --kind gain) -o out.bin",
  };
  for (const char* line : ways) {
    QFile::remove(folder.Path("out.bin"));
    QFile::remove(folder.Path("pipe"));
    const auto result = RunShell(folder, QString::fromUtf8(line));
    EXPECT_EQ(result.exit_code, 0) << line << result.err;
    EXPECT_EQ(folder.Read("out.bin"), tuned) << line;
  }
  const auto closed = RunShell(folder, "$T apply gain_table.bin - -o out.bin <&-");
  EXPECT_EQ(closed.exit_code, 1) << closed.err;
  EXPECT_NE(closed.err.find("could not read standard input"), std::string::npos) << closed.err;
  const auto endless = RunShell(folder, "$T import /dev/zero -o never.bin");
  EXPECT_EQ(endless.exit_code, 1) << endless.err;
  EXPECT_NE(endless.err.find("more than 64 MiB"), std::string::npos) << endless.err;
  EXPECT_FALSE(folder.Exists("never.bin"));
}

// A dangling link is followed and its file made; a loop of links is refused.
TEST(SeemtoolSafety, LinksThatLeadNowhereAreFollowedOrRefused) {
  TestFolder folder;
  ASSERT_EQ(::symlink("made.seem", folder.Path("dangling").toUtf8().constData()), 0);
  ASSERT_EQ(::symlink("loop-b", folder.Path("loop-a").toUtf8().constData()), 0);
  ASSERT_EQ(::symlink("loop-a", folder.Path("loop-b").toUtf8().constData()), 0);
  EXPECT_EQ(RunTool({"gprs", "-o", folder.Path("dangling")}).exit_code, 0);
  EXPECT_EQ(folder.Read("made.seem").size(), 26);
  EXPECT_TRUE(QFileInfo(folder.Path("dangling")).isSymLink());
  const auto loop = RunTool({"gprs", "-o", folder.Path("loop-a")});
  EXPECT_EQ(loop.exit_code, 1);
  EXPECT_NE(loop.err.find("symbolic links"), std::string::npos) << loop.err;
}

// Control bytes in a path are shown escaped, never sent to the terminal.
TEST(SeemtoolSafety, MessagesEscapeControlBytesInPaths) {
  TestFolder folder;
  const QString path = folder.Path(QStringLiteral("x\x1B[2J"));
  const auto result = RunTool({"gain", path});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err.find('\x1B'), std::string::npos);
  EXPECT_NE(result.err.find("x\\x1B[2J"), std::string::npos) << result.err;
}

// Every name a script may use for a control does the same: its key, its control name and its
// exact caption.
TEST(SeemtoolSafety, KeysControlNamesAndCaptionsAreTheSameControl) {
  TestFolder folder;
  const QString file = folder.Write("0032_0001.seem", QByteArray(122, '\0'));
  QSet<QByteArray> results;
  for (const char* name : {"engineering-menu", "CheckBox45", "Engineering Menu"}) {
    const QString out = folder.Path(QString::fromUtf8(name).replace(' ', '_'));
    ASSERT_EQ(RunTool({"features", file, "--on", name, "-o", out}).exit_code, 0) << name;
    results.insert(testing_support::ReadFile(out));
  }
  EXPECT_EQ(results.size(), 1);
  EXPECT_EQ(static_cast<unsigned char>(results.values().front()[68]), 0xB0);
}

// Every command and every option its help lists is in the manual page.
TEST(SeemtoolSafety, TheManualNamesEveryCommandAndOption) {
  QFile page(QStringLiteral(MAN_PAGE));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  // The page's own escapes, as roff writes a minus.
  const QString manual = QString::fromUtf8(page.readAll()).replace(QStringLiteral("\\-"), "-");
  const auto main_help = RunTool({"--help"});
  static const QRegularExpression command_line(QStringLiteral("^  ([a-z-]+) "),
                                               QRegularExpression::MultilineOption);
  QStringList commands;
  for (auto match = command_line.globalMatch(QString::fromStdString(main_help.out));
       match.hasNext();) {
    commands << match.next().captured(1);
  }
  ASSERT_GE(commands.size(), 10);
  static const QRegularExpression option(QStringLiteral("(--[a-z][a-z-]+)"));
  for (const QString& command : commands) {
    // Each command has an entry of its own, its name in bold.
    const QRegularExpression entry(
        QStringLiteral("^\\.BI? %1( |$)|\\\\fB%1\\\\fP").arg(QRegularExpression::escape(command)),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(manual.contains(entry)) << command.toStdString();
    const auto help = RunTool({command, "--help"});
    for (auto match = option.globalMatch(QString::fromStdString(help.out)); match.hasNext();) {
      const QString name = match.next().captured(1);
      EXPECT_TRUE(manual.contains(name)) << command.toStdString() << " " << name.toStdString();
    }
  }
  EXPECT_TRUE(manual.contains(QStringLiteral("--version")));
  EXPECT_TRUE(manual.contains(QStringLiteral("3")));
}

}  // namespace
