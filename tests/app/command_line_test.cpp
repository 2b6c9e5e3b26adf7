#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <vector>

#include "app/command_line.h"
#include "editors/gain_window.h"
#include "editors/menu_window.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"
#include "toolkit/error_report_text.h"

using app::CommandLine;
using Request = app::CommandLine::Request;

namespace {

CommandLine Read(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "ferrowyn");
  return app::ReadCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

QString Refusal(const char* shown) {
  return QStringLiteral(
             "the path \"%1\" is not valid UTF-8; taken as a name it would stand for another file")
      .arg(QString::fromUtf8(shown));
}

}  // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // What reaches the editor as files, and what is a request or a usage error, for the
  // options of the program and Qt's own options, whose values are not files.
  void readsRequestsAndFiles() {
    const struct {
      std::vector<const char*> arguments;
      Request request;
      QStringList files;
    } cases[] = {
        {{}, Request::Run, {}},
        {{"a/0032_0001.seem", "b/mma_ucp"}, Request::Run, {"a/0032_0001.seem", "b/mma_ucp"}},
        {{"-style", "fusion", "gain_table.bin"}, Request::Run, {"gain_table.bin"}},
        {{"--qwindowtitle=Other", "-reverse", "mma_ucp"}, Request::Run, {"mma_ucp"}},
        {{"--", "-h", "--version"}, Request::Run, {"-h", "--version"}},
        {{"caf\xC3\xA9/spcolor.sch"}, Request::Run, {QStringLiteral("caf\u00e9/spcolor.sch")}},
        {{"--help"}, Request::Help, {}},
        {{"-h", "mma_ucp"}, Request::Help, {"mma_ucp"}},
        {{"--version"}, Request::Version, {}},
        {{"-v"}, Request::Version, {}},
        {{"--bogus", "--help"}, Request::UsageError, {}},
        {{"-x"}, Request::UsageError, {}},
        {{"mma_ucp", "-style"}, Request::UsageError, {}},  // the value is missing
    };
    for (const auto& c : cases) {
      const CommandLine line = Read(c.arguments);
      const QString context = QStringList(c.arguments.begin(), c.arguments.end()).join(' ');
      QVERIFY2(line.request == c.request, qPrintable(context));
      if (c.request != Request::UsageError) QCOMPARE(line.files, c.files);
      QVERIFY2(line.refused.isEmpty(), qPrintable(context));
    }
  }

  void helpVersionAndUsageErrorTexts() {
    const CommandLine help = Read({"--help"});
    QVERIFY2(help.text.startsWith(QStringLiteral("Usage: ferrowyn [options] [FILE...]\n")),
             qPrintable(help.text));
    for (const char* expected : {"--version", "--help", "FILE", "gain_table.bin", "-platform"})
      QVERIFY2(help.text.contains(QLatin1String(expected)), expected);
    // Qt's options are accepted but not listed as the program's own.
    QVERIFY(!help.text.contains(QStringLiteral("--qwindowtitle")));
    QVERIFY(!help.text.endsWith(QLatin1Char('\n')));

    QCOMPARE(Read({"--version"}).text, QStringLiteral("ferrowyn 1.0"));
    const CommandLine unknown = Read({"--bogus"});
    QVERIFY2(unknown.text.startsWith(QStringLiteral("ferrowyn: Unknown option 'bogus'")),
             qPrintable(unknown.text));
    QVERIFY(unknown.text.contains(QStringLiteral("ferrowyn --help")));
  }

  // A path whose bytes are not valid UTF-8 would be decoded to another name; it is refused
  // with its bytes shown as \xHH, and so are control characters, while valid characters
  // stay as they are.
  void pathsThatAreNotUtf8AreRefused() {
    const struct {
      std::vector<const char*> arguments;
      QStringList files;
      QStringList refused;
    } cases[] = {
        {{"/tmp/caf\xE9/gain_table.bin", "ok/mma_ucp"},
         {"ok/mma_ucp"},
         {Refusal("/tmp/caf\\xE9/gain_table.bin")}},
        {{"caf\xC3\xA9\xE9", "\xE2\x82"}, {}, {Refusal("caf\u00e9\\xE9"), Refusal("\\xE2\\x82")}},
        {{"x\x1B[2J\xFF"}, {}, {Refusal("x\\x1B[2J\\xFF")}},
        {{"\xC0\xAF", "\xED\xA0\x80"}, {}, {Refusal("\\xC0\\xAF"), Refusal("\\xED\\xA0\\x80")}},
        {{"--", "-\xE9"}, {}, {Refusal("-\\xE9")}},
        // The value of one of Qt's options is not a path.
        {{"-qwindowtitle", "caf\xE9", "mma_ucp"}, {"mma_ucp"}, {}},
    };
    for (const auto& c : cases) {
      const CommandLine line = Read(c.arguments);
      QVERIFY(line.request == Request::Run);
      QCOMPARE(line.files, c.files);
      QCOMPARE(line.refused, c.refused);
    }
    // Asked for help or the version as well, there is no window to tell it in: a usage error.
    for (const char* option : {"--help", "--version"}) {
      const CommandLine line = Read({option, "caf\xE9/gain_table.bin"});
      QVERIFY(line.request == Request::UsageError);
      QCOMPARE(line.text, QStringLiteral("ferrowyn: ") + Refusal("caf\\xE9/gain_table.bin"));
    }
  }

  // With a display, the editor starts, opens the valid files and tells about the refused one;
  // the file the refused path would decode to is left alone.
  void editorOpensTheValidFilesAndReportsTheRefusedPath() {
    testing_support::ScopedScriptedDialogs dialogs;
    testing_support::TestFolder folder;
    const QString gain = folder.Write(QStringLiteral("gain_table.bin"), QByteArray(96, 4));
    const QString base = QFileInfo(gain).path();
    QVERIFY(QDir(base).mkdir(QStringLiteral("caf\uFFFD")));
    folder.Write(QStringLiteral("caf\uFFFD/mma_ucp"), QByteArray(64, 1));
    const QByteArray refused = QFile::encodeName(base) + "/caf\xE9/mma_ucp";
    const QByteArray valid = QFile::encodeName(gain);
    const CommandLine line = Read({refused.constData(), valid.constData()});

    app::FormSet* forms = nullptr;
    QString gain_path, menu_path;
    std::vector<testing_support::ScriptedDialogs::Asked> messages;
    // Two turns of the loop, so that the check runs after the start-up's own queued work.
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(0, [&] {
        gain_path = forms->Form5->FilePath();
        menu_path = forms->Form9->FilePath();
        messages = dialogs->Messages();
        QCoreApplication::exit(0);
      });
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    const int code = app::RunEditor(line, [&] {
      auto created = std::make_unique<app::FormSet>();
      forms = created.get();
      return created;
    });
    QCOMPARE(code, 0);
    QCOMPARE(gain_path, gain);
    QCOMPARE(menu_path, QString());
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].title, QString::fromUtf8(toolkit::kApplicationTitle));
    QCOMPARE(messages[0].icon, toolkit::MessageIcon::Warning);
    const QString shown = base + QStringLiteral("/caf\\xE9/mma_ucp");
    QCOMPARE(messages[0].text, QStringLiteral("The path \"%1\" is not valid UTF-8; taken as a name "
                                              "it would stand for another file.")
                                   .arg(shown));
  }
};

FERROWYN_TEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
