/*
 * Checks the error messages that a session's scripted dialogs recorded, picking them by icon and
 * then testing the title, the path and the reason.
 */
#include "tests/faults/fault_checks.h"

#include <QDir>

#include "toolkit/error_report_text.h"

namespace faults {

std::vector<testing_support::ScriptedDialogs::Asked> ErrorMessages(Session& s) {
  std::vector<testing_support::ScriptedDialogs::Asked> errors;
  for (const auto& message : s.Dialogs().Messages()) {
    if (message.icon == toolkit::MessageIcon::Error) errors.push_back(message);
  }
  return errors;
}

// A failed check returns from this helper only, so callers follow it with
// `FAULTS_RETURN_IF_FAILED`.
void VerifyReported(Session& s, const QString& path) {
  const auto errors = ErrorMessages(s);
  QCOMPARE(errors.size(), std::size_t{1});
  const QString& text = errors[0].text;
  QCOMPARE(errors[0].title, QString::fromUtf8(toolkit::kApplicationTitle));
  const QString shown = QDir::toNativeSeparators(path);
  const qsizetype at = text.indexOf(shown);
  QVERIFY2(at >= 0, qPrintable(QStringLiteral("\"%1\" does not name %2").arg(text, shown)));
  // What follows the name is the reason: "...: No such file or directory." or " is 1025 bytes;".
  const QString reason = text.mid(at + shown.size()).remove(QLatin1Char(':')).trimmed();
  // More than three characters, so that leftover punctuation does not pass: a text ending in the
  // path and ": ." leaves just ".".
  QVERIFY2(reason.size() > 3, qPrintable(QStringLiteral("\"%1\" gives no reason").arg(text)));
  QVERIFY2(!text.contains(QStringLiteral("Unknown error")),
           qPrintable(QStringLiteral("\"%1\" gives no real reason").arg(text)));
}

}  // namespace faults
