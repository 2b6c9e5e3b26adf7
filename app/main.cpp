#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "app/error_report_text.h"
#include "toolkit/dialogs.h"

namespace {

bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "ferrowyn: no display found (DISPLAY is not set).\n"
                 "Run it on a desktop, or under a virtual display:\n"
                 "  xvfb-run -a %s\n",
                 argv[0]);
    return 1;
  }
  app::TApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ferrowyn"));
  toolkit::InstallDialogs(toolkit::MakeQtDialogs());
  return app::RunApplication();
}
