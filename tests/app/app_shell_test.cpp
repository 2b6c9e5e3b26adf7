#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

#include "app/about_window.h"
#include "app/main_window.h"
#include "editors/feature_editor.h"
#include "editors/gain_window.h"
#include "editors/startup_options_window.h"
#include "formats/seem_text.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"
#include "toolkit/error_report.h"
#include "toolkit/window.h"
#include "toolkit/window_registry.h"

using testing_support::AppFixture;
using testing_support::Click;
using testing_support::Find;
using testing_support::Hex;
using testing_support::TestFolder;
using testing_support::ToQByteArray;
using toolkit::MessageIcon;

namespace {

// A window whose show step counts, to watch the show rule on real Qt windows.
class CountingForm : public toolkit::Window {
 public:
  CountingForm() : Window(QStringLiteral("Counting"), QStringLiteral("Counting")) {}
  int show_steps = 0;
  int builds = 0;

 protected:
  void BuildContent() override {
    ++builds;
    (new QLabel(QStringLiteral("Built"), Client()))->setObjectName(QStringLiteral("Built"));
  }
  void FormShow() override { ++show_steps; }
};

// A control whose event handler throws, as a faulty handler would.
class ThrowingWidget : public QWidget {
 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("Handler failed");
    return QWidget::event(event);
  }
};

}  // namespace

class AppShellTest : public QObject {
  Q_OBJECT

 private slots:
  // The documented ten, then the handset folder and record kinds windows of our own (and one
  // for each kind described in a file, of which a test run has none).
  void tenWindowsAreCreatedHiddenInOrderWithTheirCaptions() {
    AppFixture fixture;
    const struct {
      const char* name;
      const char* caption;
    } expected[] = {
        {"Form1", "Ferrowyn by Brannock"},
        {"Form2", "Customize Outer LCD Display Text"},
        {"Form3", "0032_0001 Seem Editor"},
        {"Form4", "About Ferrowyn"},
        {"Form5", "Gain Table Editor"},
        {"Form6", "Modify bit setting"},
        {"Form7", "Custom \"General\" Category Name"},
        {"Form8", "004a_0001 Seem Editor"},
        {"Form9", "Menu Editor(mma_ucp)"},
        {"Form10", "Color Scheme Editor(spcolor.sch)"},
        {"HandsetFolder", "Handset Folder"},
        {"RecordKinds", "Record Kinds"},
    };
    const auto& windows = toolkit::Windows().Windows();
    QCOMPARE(windows.size(), std::size(expected));
    for (std::size_t i = 0; i < windows.size(); ++i) {
      auto* form = dynamic_cast<toolkit::Window*>(windows[i]);
      QVERIFY(form);
      QCOMPARE(form->objectName(), QString::fromUtf8(expected[i].name));
      QCOMPARE(form->windowTitle(), QString::fromUtf8(expected[i].caption));
      QVERIFY(!form->isVisible());
      // Only the main window's controls are built before it shows; the others wait until
      // they are first needed.
      QVERIFY2(!form->IsBuilt(), expected[i].name);
      QVERIFY(form->findChildren<QWidget*>().isEmpty());
    }
    QVERIFY(fixture.dialogs->asked.empty());  // creating the windows asks nothing
  }

  void controlsAreBuiltOnceWhenFirstNeeded() {
    {
      CountingForm form;
      QCOMPARE(form.builds, 0);
      toolkit::ShowForm(form);  // the show rule
      QCOMPARE(form.builds, 1);
      QVERIFY(Find<QLabel>(&form, "Built")->isVisible());
      form.close();
      toolkit::ShowForm(form);
      form.EnsureBuilt();
      QCOMPARE(form.builds, 1);
      QCOMPARE(form.findChildren<QLabel*>().size(), 1);
    }
    {
      CountingForm form;
      form.show();  // however it is shown
      QCOMPARE(form.builds, 1);
    }
    // A command that reaches an editor never shown builds it first: the open step reads into
    // the model and shows what it read.
    AppFixture fixture;
    TestFolder folder;
    const QByteArray bytes(32, '\x01');
    fixture.dialogs->paths.push_back(folder.Write(QStringLiteral("gain_table.bin"), bytes));
    features::FeatureEditor* features = fixture.forms->Form3;
    gain::GainTableEditor* gain = fixture.forms->Form5;
    QVERIFY(!gain->IsModified());
    gain->OpenFile();
    QVERIFY(gain->IsBuilt());
    QCOMPARE(gain->FilePath(), folder.Path(QStringLiteral("gain_table.bin")));
    QCOMPARE(Find<QLineEdit>(gain, "Edit1")->text(), QStringLiteral("1"));
    // Asking whether there is anything to lose builds nothing.
    QVERIFY(!features->IsModified());
    QVERIFY(features->CurrentChanges().empty());
    QVERIFY(!features->IsBuilt());
  }

  void mainWindowHasBothGroupsSevenButtonsAndItsMenus() {
    AppFixture fixture;
    app::MainWindow* main = fixture.forms->Form1;
    const struct {
      const char* group;
      const char* button;
      const char* caption;
    } buttons[] = {
        {"GroupBox1", "Button1", "&Customize Outer LCD Display"},
        {"GroupBox1", "Button4", "Color &Scheme Editor"},
        {"GroupBox1", "Button5", "&Remove GPRS Text"},
        {"GroupBox2", "Button2", "00&32_0001.seem"},
        {"GroupBox2", "Button6", "00&4a_0001.seem"},
        {"GroupBox2", "Button3", "&Gain Table"},
    };
    QCOMPARE(Find<QGroupBox>(main, "GroupBox1")->title(), QStringLiteral("Fun Stuff"));
    QCOMPARE(Find<QGroupBox>(main, "GroupBox2")->title(), QStringLiteral("Editors"));
    for (const auto& b : buttons) {
      auto* button = Find<QPushButton>(main, b.button);
      QCOMPARE(button->text(), QString::fromUtf8(b.caption));
      QCOMPARE(button->parent()->objectName(), QString::fromUtf8(b.group));
    }
    QCOMPARE(Find<QPushButton>(main, "Button7")->text(), QStringLiteral("&mma_ucp Editor"));
    QCOMPARE(Find<QAction>(main, "Quit1")->text(), QStringLiteral("&Quit"));
    // "About" is a command on the bar itself, with no submenu.
    auto* about = Find<QAction>(main, "About1");
    QVERIFY(!about->menu());
    QVERIFY(main->findChild<QMenuBar*>()->actions().contains(about));
  }

  void buttonsShowTheirWindowsAndRaiseAVisibleOne() {
    AppFixture fixture;
    toolkit::ShowForm(*fixture.forms->Form1);
    const struct {
      const char* button;
      const char* form;
    } rows[] = {{"Button1", "Form2"}, {"Button4", "Form10"}, {"Button2", "Form3"},
                {"Button6", "Form8"}, {"Button3", "Form5"},  {"Button7", "Form9"}};
    for (const auto& row : rows) {
      QWidget* form = dynamic_cast<QWidget*>(toolkit::Windows().Find(row.form));
      QVERIFY(!form->isVisible());
      Click(fixture.forms->Form1, row.button);
      QVERIFY2(form->isVisible(), row.form);
      Click(fixture.forms->Form1, row.button);
      QVERIFY(form->isVisible());
    }
  }

  void showStepRunsOnlyWhenTheWindowWasHidden() {
    CountingForm form;
    toolkit::ShowForm(form);
    toolkit::ShowForm(form);
    QCOMPARE(form.show_steps, 1);
    form.close();
    QVERIFY(!form.isVisible());
    toolkit::ShowForm(form);
    QCOMPARE(form.show_steps, 2);
    form.showMinimized();
    toolkit::ShowForm(form);  // a minimised window is restored, not shown anew
    QCOMPARE(form.show_steps, 2);
    QVERIFY(!form.isMinimized());
  }

  void aboutWindowIsOneInstanceWithItsTexts() {
    AppFixture fixture;
    toolkit::ShowForm(*fixture.forms->Form1);
    testing_support::Trigger(fixture.forms->Form1, "About1");
    app::AboutWindow* about = fixture.forms->Form4;
    QVERIFY(about->isVisible());
    QCOMPARE(fixture.forms->Form1->findChildren<app::AboutWindow*>().size(), 0);
    QCOMPARE(Find<QLabel>(about, "Label3")->text(), QStringLiteral("Version: "));
    QCOMPARE(Find<QLabel>(about, "Label4")->text(), QStringLiteral("1.0"));
    QCOMPARE(Find<QLabel>(about, "Label1")->text(), QStringLiteral("Created by: "));
    auto* memo = Find<QPlainTextEdit>(about, "Memo1");
    QVERIFY(memo->isEnabled());  // read-only, so it can be selected and reached
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->accessibleName(), QStringLiteral("Created by"));
    QCOMPARE(memo->toPlainText().split('\n').size(), 3);
    QCOMPARE(memo->toPlainText().split('\n').first(), QStringLiteral("Brannock"));
    QCOMPARE(memo->toPlainText().split('\n').last(),
             QStringLiteral("https://github.com/ferrowyn/ferrowyn"));
    // The address is a link, on a line of its own that is wide enough for all of it.
    auto* credit = Find<QLabel>(about, "Label2");
    const QString address = QStringLiteral("https://github.com/ferrowyn/ferrowyn/wiki/Seem-files");
    QVERIFY(credit->text().contains(QStringLiteral("<a href=\"%1\">").arg(address)));
    QVERIFY(credit->openExternalLinks());
    QVERIFY(credit->width() >= credit->fontMetrics().horizontalAdvance(address));
    QCOMPARE(about->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(!(about->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(about->windowFlags() & Qt::WindowMaximizeButtonHint));

    // A Close button closes it, with the focus as it opens; Escape closes it too.
    auto* close = Find<QPushButton>(about, "CloseButton");
    QVERIFY(qobject_cast<QDialogButtonBox*>(close->parentWidget()));
    QCOMPARE(about->focusWidget(), close);
    close->click();
    QVERIFY(!about->isVisible());
    testing_support::Trigger(fixture.forms->Form1, "About1");
    QVERIFY(about->isVisible());
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(!about->isVisible());
  }

  void removeGprsTextWritesTheRecordAndCancelWritesNothing() {
    AppFixture fixture;
    TestFolder folder;
    folder.Write("01a8_0001.seem", QByteArray(100, 'x'));
    fixture.dialogs->paths = {folder.Path("01a8_0001.seem"), std::nullopt};
    fixture.dialogs->answers = {true};  // replacing a file that is there asks first
    Click(fixture.forms->Form1, "Button5");
    QCOMPARE(fixture.dialogs->asked.at(1).text,
             QStringLiteral("%1 already exists. Replace it?").arg(folder.Path("01a8_0001.seem")));
    QCOMPARE(folder.Read("01a8_0001.seem"),
             ToQByteArray(Hex("00 00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"
                              "FF FF FF")));
    QCOMPARE(fixture.dialogs->asked.at(0).title, QStringLiteral("Location to save 01a8_0001.seem"));
    QCOMPARE(fixture.dialogs->asked.at(0).text, QStringLiteral("01a8_0001.seem"));

    Click(fixture.forms->Form1, "Button5");  // cancelled
    QCOMPARE(folder.Entries(), QStringList{"01a8_0001.seem"});
    QVERIFY(fixture.dialogs->Messages().empty());
  }

  void failedRecordWriteIsReportedWithFileAndReason() {
    AppFixture fixture;
    TestFolder folder;
    QDir().mkdir(folder.Path("01a8_0001.seem"));
    fixture.dialogs->paths = {folder.Path("01a8_0001.seem")};
    Click(fixture.forms->Form1, "Button5");
    const auto messages = fixture.dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].title, QStringLiteral("Ferrowyn by Brannock"));
    QCOMPARE(messages[0].icon, MessageIcon::Error);
    QCOMPARE(messages[0].text, QStringLiteral("Could not save %1: it is a folder, not a file.")
                                   .arg(folder.Path("01a8_0001.seem")));
  }

  void quitEndsTheLoopWithExitCodeZeroWhateverIsOpen() {
    for (const char* way : {"Quit1", "close"}) {
      AppFixture fixture;
      int exit_code = -1;
      QTimer::singleShot(0, [&] {
        toolkit::ShowForm(*fixture.forms->Form3);
        toolkit::ShowForm(*fixture.forms->Form4);
        if (QByteArray(way) == "Quit1") {
          testing_support::Trigger(fixture.forms->Form1, "Quit1");
        } else {
          fixture.forms->Form1->close();
        }
      });
      QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // a hung quit fails
      toolkit::ShowForm(*fixture.forms->Form1);
      exit_code = QApplication::exec();
      QCOMPARE(exit_code, 0);
      // Only the editor's own open dialog was asked; nothing was saved or reported.
      QCOMPARE(fixture.dialogs->Titles(), QStringList{"Locate file 0032_0001.seem"});
    }
  }

  void errorEscapingAHandlerIsReportedAndTheProgramGoesOn() {
    testing_support::ScopedScriptedDialogs dialogs;
    toolkit::RunGuarded([] { throw std::runtime_error("Something broke"); });
    toolkit::RunGuarded([] { throw 42; });  // an error with no text
    ThrowingWidget widget;
    QEvent event(QEvent::User);
    QApplication::sendEvent(&widget, &event);  // caught by the application object
    const auto messages = dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{3});
    QCOMPARE(messages[0].text, QStringLiteral("Something broke."));
    QCOMPARE(messages[0].title, QStringLiteral("Ferrowyn by Brannock"));
    QCOMPARE(messages[0].icon, MessageIcon::Error);
    QCOMPARE(messages[1].text, QString());
    QCOMPARE(messages[2].text, QStringLiteral("Handler failed."));
  }

  void failedStartUpIsReportedAndEndsWithExitCodeOne() {
    testing_support::ScopedScriptedDialogs dialogs;
    const int code = app::RunApplication(
        []() -> std::unique_ptr<app::FormSet> { throw std::runtime_error("Cannot create Form3"); });
    QCOMPARE(code, 1);
    QCOMPARE(dialogs->Messages().size(), std::size_t{1});
    QCOMPARE(dialogs->Messages()[0].text, QStringLiteral("Cannot create Form3."));
  }

  // Quitting with unsaved changes asks once, naming the files: Save All, Discard or Cancel.
  // Cancel keeps the program running, and with nothing modified it quits at once.
  void quitAsksBeforeDiscardingChanges() {
    AppFixture fixture;
    TestFolder folder;
    QAction* quit = Find<QAction>(fixture.forms->Form1, "Quit1");
    quit->trigger();  // nothing modified: no question
    QVERIFY(fixture.dialogs->asked.empty());

    app::OpenFiles(*fixture.forms, {folder.Write("0032_0001.seem", QByteArray(122, 0)),
                                    folder.Write("004a_0001.seem", QByteArray(64, 2))});
    QTest::mouseClick(Find<QAbstractButton>(fixture.forms->Form3, "CheckBox45"), Qt::LeftButton, {},
                      QPoint(6, 8));
    QTest::mouseClick(Find<QAbstractButton>(fixture.forms->Form8, "CheckBox2"), Qt::LeftButton, {},
                      QPoint(6, 8));
    QVERIFY(fixture.forms->Form3->IsModified());
    QVERIFY(fixture.forms->Form8->IsModified());
    fixture.dialogs->save_answers = {toolkit::SaveAnswer::kCancel};
    fixture.forms->Form1->close();
    QCOMPARE(fixture.dialogs->asked.back().kind, QStringLiteral("question"));
    QCOMPARE(fixture.dialogs->asked.back().text,
             QStringLiteral("Save the changes to 0032_0001.seem and 004a_0001.seem before "
                            "quitting?"));
    QCOMPARE(fixture.dialogs->asked.back().proceed, QStringLiteral("Save All"));
    const auto questions = fixture.dialogs->asked.size();
    fixture.dialogs->save_answers = {toolkit::SaveAnswer::kDiscard};
    quit->trigger();
    QCOMPARE(fixture.dialogs->asked.size(), questions + 1);
  }

  // Save All saves each editor through its own save step, in front; a save the user cancels
  // or refuses stops there, and the program keeps running with what is still unsaved.
  void saveAllSavesEachEditorAndStopsAtARefusal() {
    for (const bool refuse_second : {true, false}) {
      AppFixture fixture;
      TestFolder folder;
      const QString features = folder.Write("0032_0001.seem", QByteArray(122, 0));
      const QString options = folder.Write("004a_0001.seem", QByteArray(64, 2));
      app::OpenFiles(*fixture.forms, {features, options});
      QTest::mouseClick(Find<QAbstractButton>(fixture.forms->Form3, "CheckBox45"), Qt::LeftButton,
                        {}, QPoint(6, 8));
      QTest::mouseClick(Find<QAbstractButton>(fixture.forms->Form8, "CheckBox2"), Qt::LeftButton,
                        {}, QPoint(6, 8));
      fixture.dialogs->asked.clear();
      fixture.dialogs->save_answers = {toolkit::SaveAnswer::kSave};
      // Each save proposes its own file; replacing the file read asks nothing.
      fixture.dialogs->paths = {features, refuse_second ? std::nullopt : std::optional(options)};
      Find<QAction>(fixture.forms->Form1, "Quit1")->trigger();
      QCOMPARE(fixture.dialogs->Titles(),
               (QStringList{"Ferrowyn by Brannock", "Location to save 0032_0001.seem",
                            "Location to save 004a_0001.seem"}));
      QVERIFY(!fixture.forms->Form3->IsModified());
      QVERIFY(folder.Read("0032_0001.seem") != QByteArray(122, 0));
      QCOMPARE(fixture.forms->Form8->IsModified(), refuse_second);
      QCOMPARE(folder.Read("004a_0001.seem") == QByteArray(64, 2), refuse_second);
    }
  }

  // A file dropped on the main window opens in the editor that owns its name; on an editor,
  // it is read as that editor's open command reads it.
  void droppedFilesOpen() {
    AppFixture fixture;
    TestFolder folder;
    const QString gain = folder.Write("gain_table.bin", QByteArray(96, 3));
    auto drop = [](QWidget* target, const QString& path) {
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(path)});
      QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(target, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop_event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(target, &drop_event);
    };
    drop(fixture.forms->Form1, gain);
    QVERIFY(fixture.forms->Form5->isVisible());
    QCOMPARE(fixture.forms->Form5->FilePath(), gain);

    const QString other = folder.Write("gain_table.bin.old", QByteArray(96, 4));
    drop(fixture.forms->Form5, other);
    QCOMPARE(fixture.forms->Form5->FilePath(), other);
    for (const auto& asked : fixture.dialogs->asked) QVERIFY(asked.kind != QStringLiteral("open"));

    drop(fixture.forms->Form1, other);  // a name no editor owns
    QCOMPARE(fixture.dialogs->Messages().size(), std::size_t{1});
    QVERIFY(fixture.dialogs->Messages()[0].text.contains(QStringLiteral("gain_table.bin")));
  }

  // Files named on the command line open in the editor that owns each name, without its
  // open dialog; a name no editor owns is reported with the names it knows.
  void filesOpenInTheEditorThatOwnsTheirName() {
    AppFixture fixture;
    TestFolder folder;
    const QString features = folder.Write("0032_0001.seem", Hex("01 02 03"));
    const QString gain = folder.Write("GAIN_TABLE.BIN", QByteArray(96, 4));
    const QString other = folder.Write("notes.txt", QByteArray("x"));
    app::OpenFiles(*fixture.forms, {features, other, gain});
    QVERIFY(fixture.forms->Form3->isVisible());
    QCOMPARE(fixture.forms->Form3->Document().Buffer().Length(), 3u);
    QCOMPARE(fixture.forms->Form3->FilePath(), features);
    QVERIFY(fixture.forms->Form5->isVisible());
    QCOMPARE(fixture.forms->Form5->FilePath(), gain);
    QVERIFY(!fixture.forms->Form8->isVisible());
    for (const auto& asked : fixture.dialogs->asked) QVERIFY(asked.kind != QStringLiteral("open"));
    const auto messages = fixture.dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{1});
    QVERIFY(messages[0].text.startsWith(QDir::toNativeSeparators(other)));
    QVERIFY(messages[0].text.contains(QStringLiteral("spcolor.sch")));
  }
};

FERROWYN_TEST_MAIN(AppShellTest)
#include "app_shell_test.moc"
