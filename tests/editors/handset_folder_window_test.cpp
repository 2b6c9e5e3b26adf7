#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTreeWidget>

#include "app/main_window.h"
#include "editors/gain_window.h"
#include "editors/handset_folder_window.h"
#include "formats/handset_folder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"
#include "toolkit/stand_in_delegate.h"

using testing_support::AppFixture;
using testing_support::Find;
using testing_support::GainTableFile;
using testing_support::TestFolder;
using testing_support::Trigger;
using toolkit::MessageIcon;

namespace {

QByteArray OptionsFile(char lock) {
  QByteArray bytes(449, '\x05');
  bytes[42] = lock;
  return bytes;
}

QString Handset(const TestFolder& folder, const QString& name, char earpiece, char lock) {
  QDir().mkpath(folder.Path(name));
  folder.Write(name + "/gain_table.bin", GainTableFile(earpiece, 12));
  folder.Write(name + "/004a_0001.seem", OptionsFile(lock));
  folder.Write(name + "/readme.txt", QByteArray("notes"));
  return folder.Path(name);
}

QStringList Row(const QTreeWidgetItem* item) {
  QStringList texts;
  for (int column = 0; column < item->columnCount(); ++column) texts << item->text(column);
  return texts;
}

// The window as the user reaches it: File > Open Handset Folder on the main window.
handset::HandsetFolderWindow* OpenFolder(AppFixture& fixture, const QString& path) {
  toolkit::ShowForm(*fixture.forms->Form1);
  fixture.dialogs->paths = {path};
  Trigger(fixture.forms->Form1, "OpenHandsetFolder1");
  return fixture.forms->handset_folder;
}

}  // namespace

class HandsetFolderWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Each file of a kind, with its kind, size and findings; a row opens its editor.
  void listsTheFilesOfAKindAndOpensThem() {
    AppFixture fixture;
    TestFolder folder;
    const QString stock = Handset(folder, "stock", 3, 0);
    handset::HandsetFolderWindow* window = OpenFolder(fixture, stock);
    QVERIFY(window->isVisible());
    QCOMPARE(fixture.dialogs->asked.back().kind, QStringLiteral("folder"));
    QVERIFY(window->windowTitle().endsWith(QDir::toNativeSeparators(stock)));
    auto* files = Find<QTreeWidget>(window, "FolderFiles");
    QCOMPARE(files->topLevelItemCount(), 2);  // the note is passed over
    QCOMPARE(Row(files->topLevelItem(0)),
             (QStringList{"004a_0001.seem", "Start-up options", "449", "none"}));
    QCOMPARE(Row(files->topLevelItem(1)),
             (QStringList{"gain_table.bin", "Gain table", "90",
                          "1: Speakerphone Volume is 12; the editor shows and sets 0 to 8."}));
    // Keyboard: the list has the focus, Enter opens the current row in its editor.
    QCOMPARE(window->focusWidget(), files);
    QCOMPARE(files->accessibleName(), QStringLiteral("Files of the handset"));
    files->setCurrentItem(files->topLevelItem(1));
    QTest::keyClick(files, Qt::Key_Return);
    gain::GainTableEditor* editor = fixture.forms->Form5;
    QVERIFY(editor->isVisible());
    QCOMPARE(QDir::toNativeSeparators(editor->FilePath()),
             QDir::toNativeSeparators(stock + "/gain_table.bin"));
    // The editor says which handset's file it holds.
    QVERIFY2(editor->windowTitle().startsWith(
                 QStringLiteral("Gain Table Editor \u2014 gain_table.bin of stock")),
             qPrintable(editor->windowTitle()));
    // Alt and a letter of its own for the list's label: Alt+F is the File menu's.
    QCOMPARE(Find<QLabel>(window, "FilesLabel")->text(), QStringLiteral("Files of the &handset:"));
    // Wide enough for the columns, where the screen has room: the findings are read whole.
    int columns = 0;
    for (int column = 0; column < files->columnCount(); ++column) {
      columns += files->header()->sectionSizeHint(column);
    }
    if (window->screen()->availableGeometry().width() > columns + 100) {
      QVERIFY2(
          files->viewport()->width() >= columns,
          qPrintable(QStringLiteral("%1 for %2").arg(files->viewport()->width()).arg(columns)));
    }
  }

  // Compare lists what differs, file by file, in the Changes panel's words; a patch set is
  // carried to the folder all or nothing, and the list follows.
  void comparesAndAppliesASet() {
    AppFixture fixture;
    TestFolder folder;
    const QString stock = Handset(folder, "stock", 3, 0);
    const QString tuned = Handset(folder, "tuned", 6, 1);
    handset::HandsetFolderWindow* window = OpenFolder(fixture, stock);
    fixture.dialogs->paths = {tuned};
    Trigger(window, "CompareWithFolder");
    auto* differences = Find<QTreeWidget>(window, "FolderDifferences");
    QVERIFY(differences->isVisible());
    QCOMPARE(differences->topLevelItemCount(), 2);
    QCOMPARE(differences->topLevelItem(0)->text(0), QStringLiteral("004a_0001.seem"));
    QCOMPARE(differences->topLevelItem(0)->child(0)->text(0),
             QStringLiteral("Lock phone on startup: off \u2192 on"));
    QCOMPARE(differences->topLevelItem(1)->child(0)->text(0),
             QStringLiteral("Earpiece Volume: 3 \u2192 6"));

    const QString set = folder.Write(
        "set.json", QByteArray::fromStdString(formats::PatchSetText(
                        formats::CompareFolders(formats::ReadHandsetFolder(stock.toStdString()),
                                                formats::ReadHandsetFolder(tuned.toStdString())))));
    // A folder whose earpiece is not where the set expects it: nothing is written.
    const QString other = Handset(folder, "other", 2, 0);
    fixture.dialogs->paths = {other, set};
    Trigger(window, "OpenHandsetFolder");
    Trigger(window, "ApplyPatchSet");
    auto messages = fixture.dialogs->Messages();
    QCOMPARE(messages.back().icon, MessageIcon::Warning);
    QVERIFY2(messages.back().text.endsWith(QStringLiteral(
                 "gain_table.bin: Earpiece Volume holds 2 where the patch expects 3")),
             qPrintable(messages.back().text));
    QCOMPARE(folder.Read("other/004a_0001.seem"), OptionsFile(0));

    // The stock folder takes it once the user has seen which files it changes; kept as it is,
    // nothing is written.
    fixture.dialogs->paths = {stock, set};
    Trigger(window, "OpenHandsetFolder");
    fixture.dialogs->answers = {false};
    Trigger(window, "ApplyPatchSet");
    QCOMPARE(fixture.dialogs->asked.back().kind, QStringLiteral("question"));
    QCOMPARE(fixture.dialogs->asked.back().text,
             QStringLiteral("The patch set set.json changes 004a_0001.seem and gain_table.bin in "
                            "%1. Apply it?")
                 .arg(QDir::toNativeSeparators(stock)));
    QCOMPARE(fixture.dialogs->asked.back().proceed, QStringLiteral("Apply"));
    QCOMPARE(folder.Read("stock/gain_table.bin"), GainTableFile(3, 12));
    fixture.dialogs->paths = {set};
    fixture.dialogs->answers = {true};
    Trigger(window, "ApplyPatchSet");
    messages = fixture.dialogs->Messages();
    QCOMPARE(messages.back().icon, MessageIcon::Information);
    QCOMPARE(messages.back().text,
             QStringLiteral("The patch set set.json changed 004a_0001.seem, gain_table.bin."));
    QCOMPARE(folder.Read("stock/gain_table.bin"), GainTableFile(6, 12));
    QCOMPARE(folder.Read("stock/004a_0001.seem"), OptionsFile(1));
    // Applied again: it changes nothing, and asks nothing.
    const auto asked = fixture.dialogs->asked.size();
    fixture.dialogs->paths = {set};
    Trigger(window, "ApplyPatchSet");
    QCOMPARE(fixture.dialogs->asked.size(), asked + 2);  // the file dialog and the message
    QCOMPARE(fixture.dialogs->asked.back().kind, QStringLiteral("message"));
  }

  // The comparison shown is saved as the patch set seemtool diff DIR_A DIR_B --json prints,
  // from the folder the last set was opened from; names with control codes are marked.
  void savesTheComparisonAsAPatchSet() {
    AppFixture fixture;
    TestFolder folder;
    const QString stock = Handset(folder, "stock", 3, 0);
    const QString tuned = Handset(folder, "tuned", 6, 1);
    handset::HandsetFolderWindow* window = OpenFolder(fixture, stock);
    QVERIFY(!Find<QAction>(window, "SaveComparison")->isEnabled());
    fixture.dialogs->paths = {tuned};
    Trigger(window, "CompareWithFolder");
    fixture.dialogs->paths = {folder.Path("tuned.json")};
    Trigger(window, "SaveComparison");
    QCOMPARE(fixture.dialogs->asked.back().filters,
             (QStringList{"Patch sets (*.json)", "All files (*)"}));
    QCOMPARE(folder.Read("tuned.json"),
             QByteArray::fromStdString(formats::PatchSetText(formats::CompareFolders(
                                           formats::ReadHandsetFolder(stock.toStdString()),
                                           formats::ReadHandsetFolder(tuned.toStdString()))) +
                                       "\n"));
    auto* differences = Find<QTreeWidget>(window, "FolderDifferences");
    QVERIFY(qobject_cast<toolkit::StandInDelegate*>(differences->itemDelegate()));
    QVERIFY(qobject_cast<toolkit::StandInDelegate*>(
        Find<QTreeWidget>(window, "FolderFiles")->itemDelegate()));
    // Another folder listed: its comparison is not the one shown, so there is none to save.
    fixture.dialogs->paths = {tuned};
    Trigger(window, "OpenHandsetFolder");
    QVERIFY(!Find<QAction>(window, "SaveComparison")->isEnabled());
  }

  // What check says of a folder the window says too: one name in two cases on each of them, a
  // temporary file a killed save left; comparing such a folder names the two, guessing none.
  void namesInTwoCasesAndLeftTemporaryFilesAreShown() {
    AppFixture fixture;
    TestFolder folder;
    const QString stock = Handset(folder, "stock", 3, 0);
    folder.Write("stock/GAIN_TABLE.BIN", GainTableFile(3, 5));
    folder.Write("stock/.gain_table.bin.k3j2x9.tmp", GainTableFile(3, 5));
    handset::HandsetFolderWindow* window = OpenFolder(fixture, stock);
    auto* files = Find<QTreeWidget>(window, "FolderFiles");
    QCOMPARE(files->topLevelItemCount(), 4);
    QCOMPARE(Row(files->topLevelItem(1)).first(), QStringLiteral("GAIN_TABLE.BIN"));
    QVERIFY2(Row(files->topLevelItem(1))
                 .last()
                 .startsWith(QStringLiteral(
                     "1: the folder also holds gain_table.bin, the same name in another case")),
             qPrintable(Row(files->topLevelItem(1)).last()));
    QVERIFY(Row(files->topLevelItem(2))
                .last()
                .startsWith(QStringLiteral("2: the folder also holds GAIN_TABLE.BIN")));
    QCOMPARE(Row(files->topLevelItem(3)).first(), QStringLiteral(".gain_table.bin.k3j2x9.tmp"));
    QVERIFY(Row(files->topLevelItem(3))
                .last()
                .startsWith(QStringLiteral("1: the temporary file of a save")));

    fixture.dialogs->paths = {Handset(folder, "other", 3, 0)};
    Trigger(window, "CompareWithFolder");
    const auto messages = fixture.dialogs->Messages();
    QVERIFY(!messages.empty());
    QVERIFY2(messages.back().text.contains(
                 QStringLiteral("holds GAIN_TABLE.BIN and gain_table.bin, one name in two cases")),
             qPrintable(messages.back().text));
  }
};

FERROWYN_TEST_MAIN(HandsetFolderWindowTest)
#include "handset_folder_window_test.moc"
