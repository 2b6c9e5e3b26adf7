#include "app/application.h"
#include "toolkit/dialogs.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

bool AsksForVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) return true;
  }
  return false;
}

// The window icon, from the PNG sizes compiled in from dist/icons. Every size given is
// converted and sent to the X server as each window is made, so it stops at the 64 pixels
// title bars and task lists draw; the desktop takes larger sizes from the installed icons.
// The format is named and not guessed: guessing loads every image plugin first.
QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) {
    QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the display check, so packaging and scripts can ask on a bare machine.
  if (AsksForVersion(argc, argv)) {
    std::printf("ferrowyn 1.0\n");
    return 0;
  }
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "ferrowyn: no display found (DISPLAY is not set).\n"
                 "Run it on a desktop, or under a virtual display:\n"
                 "  xvfb-run -a %s\n",
                 argv[0]);
    return 1;
  }
  // Every menu bar stands in its own window; none goes to a desktop's global menu. Said once
  // here, Qt also skips asking the session bus for a global menu as each menu bar is made.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  app::TApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ferrowyn"));
  // Lets the desktop match the windows to the installed entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(FERROWYN_APP_ID));
  QApplication::setWindowIcon(ApplicationIcon());
  toolkit::InstallDialogs(toolkit::MakeQtDialogs());
  // What Qt did not take as its own options are files to open, as a desktop entry's %F
  // passes them.
  QStringList files = QApplication::arguments();
  files.removeFirst();
  return app::RunApplication([] { return std::make_unique<app::FormSet>(); }, files);
}
