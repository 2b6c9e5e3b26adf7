#include "app/application.h"
#include "app/command_line.h"
#include "toolkit/dialogs.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <cstdio>

namespace {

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
  // Read before the display check, so packaging and scripts can ask on a bare machine.
  const app::CommandLine line = app::ReadCommandLine(argc, argv);
  switch (line.request) {
    case app::CommandLine::Request::Help:
    case app::CommandLine::Request::Version:
      std::printf("%s\n", qPrintable(line.text));
      return 0;
    case app::CommandLine::Request::UsageError:
      std::fprintf(stderr, "%s\n", qPrintable(line.text));
      return 2;
    case app::CommandLine::Request::Run:
      break;
  }
  if (!app::HasDisplay(line)) {
    // Without a window to show it in, a refused path is a usage error as in seemtool.
    if (!line.refused.isEmpty()) {
      for (const QString& text : line.refused)
        std::fprintf(stderr, "ferrowyn: %s\n", qPrintable(text));
      return 2;
    }
    std::fprintf(stderr,
                 "ferrowyn: no display found (DISPLAY is not set).\n"
                 "Run it on a desktop, or under a virtual display:\n"
                 "  xvfb-run -a %s\n",
                 argv[0]);
    return 1;
  }
#ifndef Q_OS_MACOS
  // Every menu bar stands in its own window; none goes to a desktop's global menu. Said once
  // here, Qt also skips asking the session bus for a global menu as each menu bar is made.
  // On macOS the menu bar is the system's: the active window's menus appear there.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
#endif
  app::TApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ferrowyn"));
  // Lets the desktop match the windows to the installed entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(FERROWYN_APP_ID));
  QApplication::setWindowIcon(ApplicationIcon());
  toolkit::InstallDialogs(toolkit::MakeQtDialogs());
  return app::RunEditor(line, [] { return std::make_unique<app::FormSet>(); });
}
