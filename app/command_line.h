#pragma once

#include <QString>
#include <QStringList>

#include "app/application.h"

namespace app {

// What the editor's command line asks for, read from the raw bytes of argv before any window
// system is touched, so that --help, --version and usage errors need no display.
struct CommandLine {
  enum class Request { Run, Help, Version, UsageError };
  Request request = Request::Run;
  // The help, the version line or the usage error, without a trailing newline.
  QString text;
  // The files to open, each in the editor that owns its name, in the order given.
  QStringList files;
  // One message for each path whose bytes are not valid UTF-8: decoded, it would name
  // another file, which Save would then replace.
  QStringList refused;
  // Qt's -platform option was given, which chooses a window system without a display.
  bool platform_given = false;
};

CommandLine ReadCommandLine(int argc, const char* const* argv);

// Whether a window system can be reached. Only X11 and Wayland systems need a display named in
// the environment; elsewhere the platform always has one.
bool HasDisplay(const CommandLine& line);

// Runs the editor on the command line's files. Each refused path is reported in a message
// once the main window shows and the valid files are open.
int RunEditor(const CommandLine& line, const FormFactory& create_forms);

}  // namespace app
