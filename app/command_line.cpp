#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "seemio/codes.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report_text.h"

namespace app {
namespace {

// A valid UTF-8 file name never decodes to a lone low surrogate, so this prefix marks an
// argument that was not valid UTF-8, followed by its index in argv.
constexpr char16_t kRefusedMark = 0xDC00;

// The argument as text that can be shown anywhere: bytes that are not valid UTF-8, and
// control characters, which could move a terminal's cursor, as seemtool shows them (\x1B).
QString EscapedPath(std::string_view bytes) {
  return QString::fromStdString(seemio::ShownText(bytes));
}

// The check file access makes: the name must survive the conversion to text and back.
bool NamesItself(const QByteArray& bytes) {
  return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QCommandLineOption Hidden(const QString& name, const QString& value = {}) {
  QCommandLineOption option(name, QString(), value);
  option.setFlags(QCommandLineOption::HiddenFromHelp);
  return option;
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  QCommandLineParser parser;
  // Qt's own options are single-dash words (-platform, -style): read them as such.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      QStringLiteral("A desktop editor for the configuration files of a mobile handset.\n"
                     "Qt's own options, such as -platform NAME or -style NAME, are accepted."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Print this help and exit; needs no display."));
  // -V as seemtool takes it, and -v as the editor always has.
  const QCommandLineOption version(
      {QStringLiteral("V"), QStringLiteral("v"), QStringLiteral("version")},
      QStringLiteral("Print the version and exit; needs no display."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("Opened at once in the editor that owns its name (as on the handset: "
                     "0032_0001.seem, gain_table.bin, ...)."),
      QStringLiteral("[FILE...]"));
  // The options QGuiApplication and QApplication take out of the arguments themselves; they
  // reach Qt unchanged, as argv is handed on as it is.
  for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                           "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon",
                           "icon", "session", "display", "style", "stylesheet", "qmljsdebugger"}) {
    parser.addOption(Hidden(QString::fromLatin1(name), QStringLiteral("value")));
  }
  for (const char* name : {"reverse", "widgetcount", "nograb", "dograb"}) {
    parser.addOption(Hidden(QString::fromLatin1(name)));
  }

  QStringList arguments{QStringLiteral("ferrowyn")};
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const QByteArray bytes(argv[i]);
    const bool option = !options_ended && bytes.startsWith('-') && bytes != "-";
    if (!NamesItself(bytes) && !option) {
      arguments << QString(QChar(kRefusedMark)) + QString::number(i);
    } else {
      arguments << QFile::decodeName(bytes);
    }
    if (!options_ended && bytes == "--") options_ended = true;
  }

  CommandLine line;
  if (!parser.parse(arguments)) {
    line.request = CommandLine::Request::UsageError;
    line.text = QStringLiteral("ferrowyn: %1\nRun 'ferrowyn --help' for the options.")
                    .arg(parser.errorText());
    return line;
  }
  for (const QString& argument : parser.positionalArguments()) {
    if (argument.startsWith(QChar(kRefusedMark))) {
      const int index = argument.mid(1).toInt();
      line.refused << QStringLiteral(
                          "the path \"%1\" is not valid UTF-8; taken as a name it would stand "
                          "for another file")
                          .arg(EscapedPath(argv[index]));
    } else {
      line.files << argument;
    }
  }
  line.platform_given = parser.isSet(QStringLiteral("platform"));

  if (parser.isSet(help) || parser.isSet(version)) {
    if (!line.refused.isEmpty()) {
      line.request = CommandLine::Request::UsageError;
      line.text = QStringLiteral("ferrowyn: ") + line.refused.join(QStringLiteral("\nferrowyn: "));
    } else if (parser.isSet(help)) {
      line.request = CommandLine::Request::Help;
      // Without an application object Qt cannot name the program; its usage line is replaced.
      line.text = QStringLiteral("Usage: ferrowyn [options] [FILE...]\n") +
                  parser.helpText().section(QLatin1Char('\n'), 1).trimmed();
    } else {
      line.request = CommandLine::Request::Version;
      line.text = QStringLiteral("ferrowyn " FERROWYN_VERSION);
    }
  }
  return line;
}

bool HasDisplay(const CommandLine& line) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
  if (line.platform_given) return true;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
#else
  (void)line;
  return true;
#endif
}

int RunEditor(const CommandLine& line, const FormFactory& create_forms) {
  // Queued behind start-up, which shows the main window and opens the valid files first.
  QTimer::singleShot(0, [refused = line.refused] {
    for (const QString& text : refused) {
      toolkit::CurrentDialogs().ShowMessage(QString::fromUtf8(toolkit::kApplicationTitle),
                                            text.at(0).toUpper() + text.mid(1) + QLatin1Char('.'),
                                            toolkit::MessageIcon::Warning);
    }
  });
  return RunApplication(create_forms, line.files);
}

}  // namespace app
