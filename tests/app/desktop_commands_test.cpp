#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSlider>
#include <QStatusBar>

#include "app/main_window.h"
#include "editors/gain_window.h"
#include "editors/menu_window.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"
#include "toolkit/recent_files.h"

using testing_support::AppFixture;
using testing_support::Find;
using testing_support::GainTableFile;
using testing_support::TestFolder;
using testing_support::Trigger;

namespace {

// The entries of a window's File > Open Recent, as the menu shows them when it opens.
QStringList RecentEntries(QWidget* window) {
  auto* file = Find<QMenu>(window, "File1");
  QMetaObject::invokeMethod(file, "aboutToShow");
  QStringList entries;
  for (QAction* action : Find<QMenu>(window, "OpenRecent")->actions()) entries << action->text();
  return entries;
}

QString Entry(int number, const QString& path) {
  const QFileInfo info(path);
  return QStringLiteral("&%1 %2 (%3)")
      .arg(number % 10)
      .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

gain::GainTableEditor* OpenGain(AppFixture& fixture, const QString& path) {
  gain::GainTableEditor* form = fixture.forms->Form5;
  fixture.dialogs->paths = {path};
  if (form->isVisible()) {
    Trigger(form, "OpenGainTable1");
  } else {
    toolkit::ShowForm(*form);
  }
  return form;
}

}  // namespace

// What every desktop editor has: Open Recent, a status line after a save, patches named as
// patches in the dialogs, which start where the last patch was.
class DesktopCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each editor lists the last ten files it read or saved, newest first, in this session and
  // the next; the main window lists every editor's, and opens each in the editor that had it.
  void openRecentListsTheLastTenFiles() {
    TestFolder folder;
    QStringList paths;
    {
      AppFixture fixture;
      gain::GainTableEditor* gain = fixture.forms->Form5;
      QCOMPARE(RecentEntries(gain), QStringList{});
      QVERIFY(!Find<QMenu>(gain, "OpenRecent")->isEnabled());
      for (int i = 0; i < 12; ++i) {
        paths << folder.Write(QStringLiteral("gain_%1.bin").arg(i), GainTableFile(3, 5));
        OpenGain(fixture, paths.back());
      }
      // Read again: first, and listed once.
      OpenGain(fixture, paths[5]);
      const QStringList entries = RecentEntries(gain);
      QCOMPARE(entries.size(), 10);
      QCOMPARE(entries[0], Entry(1, paths[5]));
      QCOMPARE(entries[1], Entry(2, paths[11]));
      QCOMPARE(entries[9], Entry(10, paths[2]));
      // Saved under another name: that file comes first.
      QTest::keyClick(Find<QSlider>(gain, "TrackBar1"), Qt::Key_Right);
      fixture.dialogs->paths = {folder.Path("saved.bin")};
      Trigger(gain, "SaveGainTable1");
      QCOMPARE(RecentEntries(gain).at(0), Entry(1, folder.Path("saved.bin")));
    }
    // The next session (the same settings: no fixture clears them): the same lists, and a
    // menu file of its own editor beside them.
    testing_support::ScopedScriptedDialogs dialogs;
    app::FormSet forms;
    gain::GainTableEditor* gain = forms.Form5;
    QCOMPARE(RecentEntries(gain).at(0), Entry(1, folder.Path("saved.bin")));
    const QString menu_file = folder.Write("mma_ucp", QByteArray(32, '\0'));
    dialogs->paths = {menu_file};
    toolkit::ShowForm(*forms.Form9);
    QCOMPARE(RecentEntries(forms.Form9), QStringList{Entry(1, menu_file)});
    app::MainWindow* main = forms.Form1;
    const QStringList all = RecentEntries(main);
    QCOMPARE(all.size(), 10);
    QCOMPARE(all.at(0), Entry(1, menu_file));
    QCOMPARE(all.at(1), Entry(2, folder.Path("saved.bin")));
    // Chosen on the main window, a file opens in the editor that had it, with no dialog.
    dialogs->asked.clear();
    Find<QAction>(main, "RecentFile2")->trigger();
    QVERIFY(gain->isVisible());
    QCOMPARE(QFileInfo(gain->FilePath()).fileName(), QStringLiteral("saved.bin"));
    QVERIFY(dialogs->asked.empty());
  }

  // After a save, the status line says what was written, until the next edit.
  void aSaveSaysSoInTheStatusLine() {
    AppFixture fixture;
    TestFolder folder;
    gain::GainTableEditor* gain =
        OpenGain(fixture, folder.Write("gain_table.bin", GainTableFile(3, 5)));
    auto* status = Find<QStatusBar>(gain, "StatusBar1");
    QVERIFY(status->currentMessage().isEmpty());
    QTest::keyClick(Find<QSlider>(gain, "TrackBar1"), Qt::Key_Right);
    fixture.dialogs->paths = {folder.Path("gain_table.bin")};
    Trigger(gain, "SaveGainTable1");
    QCOMPARE(
        status->currentMessage(),
        QStringLiteral("Saved %1").arg(QDir::toNativeSeparators(folder.Path("gain_table.bin"))));
    QTest::keyClick(Find<QSlider>(gain, "TrackBar1"), Qt::Key_Right);
    QVERIFY(status->currentMessage().isEmpty());
    // A save cancelled says nothing.
    fixture.dialogs->paths = {std::nullopt};
    Trigger(gain, "SaveGainTable1");
    QVERIFY(status->currentMessage().isEmpty());
    // Export and Save Changes as Patch are saves too.
    fixture.dialogs->paths = {folder.Path("gain.json")};
    Trigger(gain, "ExportSettings");
    QCOMPARE(status->currentMessage(),
             QStringLiteral("Saved %1").arg(QDir::toNativeSeparators(folder.Path("gain.json"))));
  }

  // The patch dialogs name patches as patches, and start in the folder a patch was last
  // applied from or saved to, in any editor and the next session.
  void patchDialogsStartWhereTheLastPatchWas() {
    TestFolder folder;
    QDir().mkpath(folder.Path("patches"));
    QDir().mkpath(folder.Path("phone"));
    {
      AppFixture fixture;
      gain::GainTableEditor* gain =
          OpenGain(fixture, folder.Write("phone/gain_table.bin", GainTableFile(3, 5)));
      fixture.dialogs->paths = {std::nullopt};
      Trigger(gain, "ApplyPatch");
      const auto first = fixture.dialogs->asked.back();
      QCOMPARE(first.filters, (QStringList{"Patches (*.json)", "All files (*)"}));
      // Before any patch: the file's own folder.
      QCOMPARE(QDir(first.folder), QDir(folder.Path("phone")));
      QTest::keyClick(Find<QSlider>(gain, "TrackBar1"), Qt::Key_Right);
      fixture.dialogs->paths = {folder.Path("patches/tweaks.json")};
      Trigger(gain, "SaveChangesAsPatch");
      QCOMPARE(fixture.dialogs->asked.back().filters,
               (QStringList{"Patches (*.json)", "All files (*)"}));
      QVERIFY(folder.Exists("patches/tweaks.json"));
    }
    testing_support::ScopedScriptedDialogs dialogs;  // the same settings: no fixture clears them
    app::FormSet forms;
    menu::MenuEditor* menu = forms.Form9;
    dialogs->paths = {folder.Write("phone/mma_ucp", QByteArray(32, '\0'))};
    toolkit::ShowForm(*menu);
    dialogs->paths = {std::nullopt};
    Trigger(menu, "ApplyPatch");
    QCOMPARE(QDir(dialogs->asked.back().folder), QDir(folder.Path("patches")));
  }

  // The main window has no Ctrl+W: closing it quits, which Quit (Ctrl+Q) says on its menu.
  void theMainWindowHasNoHiddenCloseKey() {
    AppFixture fixture;
    app::MainWindow* main = fixture.forms->Form1;
    toolkit::ShowForm(*main);
    for (QAction* action : main->findChildren<QAction*>()) {
      QVERIFY2(action->shortcut() != QKeySequence(QKeySequence::Close),
               qPrintable(action->objectName()));
    }
    QTest::keyClick(main, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(main->isVisible());
    QVERIFY(fixture.dialogs->asked.empty());
  }
};

FERROWYN_TEST_MAIN(DesktopCommandsTest)
#include "desktop_commands_test.moc"
