/*
 * Runs the tool through QProcess and hands back its exit code and both output streams as plain
 * strings for the tests to compare.
 */
#pragma once

#include <QProcess>
#include <QStringList>

#include <string>

namespace testing_support {

struct ToolResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs the built seemtool as a user would, with no input.
inline ToolResult RunTool(const QStringList& arguments) {
  QProcess process;
  process.setProgram(QStringLiteral(SEEMTOOL_PATH));
  process.setArguments(arguments);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start();
  process.waitForFinished(60000);
  ToolResult result;
  // The exit code means something only after a normal exit, so a crash gives -1.
  result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

}  // namespace testing_support
