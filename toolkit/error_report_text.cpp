#include "toolkit/error_report_text.h"

namespace toolkit {

std::string ErrorReportText(const std::string& message) {
  if (message.empty()) return message;
  const auto last = static_cast<unsigned char>(message.back());
  // A UTF-8 continuation or lead byte also counts as above '.', as a letter would.
  return last > static_cast<unsigned char>('.') ? message + "." : message;
}

}  // namespace toolkit
