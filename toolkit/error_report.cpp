#include "toolkit/error_report.h"

#include "toolkit/dialogs.h"
#include "toolkit/error_report_text.h"

#include <stdexcept>

namespace toolkit {

void ShowErrorReport(const QString& message) {
  const std::string text = ErrorReportText(message.toStdString());
  CurrentDialogs().ShowMessage(QString::fromUtf8(kApplicationTitle), QString::fromStdString(text),
                               MessageIcon::Error);
}

void ReportCurrentException() {
  try {
    throw;
  } catch (const std::exception& error) {
    ShowErrorReport(QString::fromUtf8(error.what()));
  } catch (...) {
    // An error that carries no text is reported with an empty text.
    ShowErrorReport(QString());
  }
}

}  // namespace toolkit
