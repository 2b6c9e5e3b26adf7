#include <QAccessible>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "app/about_window.h"
#include "app/main_window.h"
#include "editors/menu_window.h"
#include "tests/formats/menu_files.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"

using menu_testing::Bytes;
using menu_testing::MenuFileBytes;
using menu_testing::RecordShape;
using menu_testing::WithZeroTails;
using testing_support::AppFixture;
using testing_support::Click;
using testing_support::Find;
using testing_support::TestFolder;
using testing_support::ToQByteArray;
using testing_support::Trigger;
using testing_support::TypeAndCommit;
using toolkit::MessageIcon;

namespace {

const std::vector<RecordShape> kMenu = {
    {255, "Messages", 0xEE},   {0, "Inbox"},         {255, "Settings", 0xEE}, {2, "Ring Tones"},
    {255, "ABCDEFGHIJKLMNOP"}, {2, "Display", 0x55},
};

QString Render(QTreeWidgetItem* parent) {
  QStringList parts;
  for (int i = 0; i < parent->childCount(); ++i) {
    QTreeWidgetItem* item = parent->child(i);
    parts << item->text(0) + (item->childCount() ? '[' + Render(item) + ']' : QString());
  }
  return parts.join(',');
}

QString Render(QTreeWidget* tree) { return Render(tree->invisibleRootItem()); }

QTreeWidgetItem* ItemNamed(QTreeWidget* tree, const QString& label) {
  const auto found = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
  return found.size() == 1 ? found.first() : nullptr;
}

QLineEdit* OpenEditor(QTreeWidget* tree) {
  return tree->viewport()->findChild<QLineEdit*>(QStringLiteral("TreeView1Editor"));
}

// Starts the in-place editor on an entry with F2, as a user would.
QLineEdit* EditWithF2(QTreeWidget* tree, QTreeWidgetItem* item) {
  tree->setCurrentItem(item);
  QTest::keyClick(tree, Qt::Key_F2);
  return OpenEditor(tree);
}

// A user's double click: the first click selects the entry, the second opens its editor.
void DoubleClick(QTreeWidget* tree, QTreeWidgetItem* item) {
  const QPoint centre = tree->visualItemRect(item).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre);
}

}  // namespace

class MenuWindowTest : public QObject {
  Q_OBJECT

 private:
  // Opens the menu editor from the main window with `path` for its open dialog.
  QTreeWidget* ShowEditor(AppFixture& fixture, const QString& path) {
    fixture.dialogs->paths = {path.isEmpty() ? std::nullopt : std::optional<QString>(path)};
    toolkit::ShowForm(*fixture.forms->Form1);
    Click(fixture.forms->Form1, "Button7");
    return fixture.forms->Form9->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
  }

 private slots:
  void showingAsksForTheFileAndShowsTheTree() {
    AppFixture fixture;
    TestFolder folder;
    menu::MenuEditor* form = fixture.forms->Form9;
    QTreeWidget* tree = ShowEditor(fixture, folder.Write("mma_ucp", MenuFileBytes(kMenu)));
    QVERIFY(form->isVisible());
    QCOMPARE(fixture.dialogs->asked.size(), std::size_t{1});
    QCOMPARE(fixture.dialogs->asked[0].title, QStringLiteral("Locate file mma_ucp"));
    QCOMPARE(fixture.dialogs->asked[0].text, QStringLiteral("mma_ucp"));
    QCOMPARE(Render(tree),
             QStringLiteral("Messages[Inbox],Settings[Ring Tones,Display],ABCDEFGHIJKLMNOP"));
    QCOMPARE(tree->indentation(), 19);
    QVERIFY(tree->isHeaderHidden());

    QCOMPARE(Find<QAction>(form, "Openmmaucp1")->text(), QStringLiteral("&Open mma_ucp"));
    QCOMPARE(Find<QAction>(form, "Savemmaucp1")->text(), QStringLiteral("&Save mma_ucp"));
    QCOMPARE(tree->accessibleName(), QStringLiteral("Menu entries"));
    // The hidden header still names the column to a screen reader.
    QAccessibleInterface* column = QAccessible::queryAccessibleInterface(tree)->child(0);
    QCOMPARE(column->role(), QAccessible::ColumnHeader);
    QCOMPARE(column->text(QAccessible::Name), QStringLiteral("Menu entry"));
    QVERIFY(Find<QAction>(form, "Savemmaucp1")->isEnabled());
    QCOMPARE(Find<QMenu>(form, "File1")->title(), QStringLiteral("&File"));
    auto* about = Find<QAction>(form, "About1");
    QVERIFY(!about->menu());
    QVERIFY(form->findChild<QMenuBar*>()->actions().contains(about));
    Trigger(form, "About1");
    QVERIFY(fixture.forms->Form4->isVisible());

    // The tree keeps its margins as the window grows.
    QCOMPARE(tree->pos(), QPoint(8, 8));
    const QSize before = tree->size();
    form->resize(form->size() + QSize(100, 60));
    QTRY_COMPARE(tree->size(), before + QSize(100, 60));
  }

  void renamingInPlaceReachesTheSavedFile() {
    AppFixture fixture;
    TestFolder folder;
    QTreeWidget* tree = ShowEditor(fixture, folder.Write("mma_ucp", MenuFileBytes(kMenu)));

    QLineEdit* editor = EditWithF2(tree, ItemNamed(tree, "Settings"));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Settings"));
    TypeAndCommit(editor, QStringLiteral("Ab"));
    QVERIFY(ItemNamed(tree, "Ab"));

    // Double click opens the editor too; 15 characters are accepted, written as 8-bit codes.
    QTreeWidgetItem* inbox = ItemNamed(tree, "Inbox");
    tree->expandAll();
    DoubleClick(tree, inbox);
    editor = OpenEditor(tree);
    QVERIFY(editor);
    // A character without an 8-bit code cannot be typed.
    TypeAndCommit(editor, QStringLiteral("Fifteen\u20ac\u00e9chars!!"));
    QCOMPARE(inbox->text(0), QStringLiteral("Fifteen\u00e9chars!!"));
    QCoreApplication::processEvents();
    QVERIFY(fixture.dialogs->Messages().empty());

    fixture.dialogs->paths = {folder.Path("saved")};
    Trigger(fixture.forms->Form9, "Savemmaucp1");
    QCOMPARE(fixture.dialogs->asked.back().title, QStringLiteral("Location to save mma_ucp"));
    QCOMPARE(fixture.dialogs->asked.back().text, QStringLiteral("mma_ucp"));
    std::vector<RecordShape> expected = kMenu;
    expected[1].name =
        "Fifteen\xE9"
        "chars!!";
    expected[2].name = "Ab";  // followed by 14 zero bytes
    // The renamed names' fields end in zeros; the others keep every byte as read.
    Bytes saved = MenuFileBytes(kMenu);
    const Bytes zeroed = WithZeroTails(expected);
    for (const std::size_t record : {std::size_t{1}, std::size_t{2}}) {
      const std::size_t at = 10 + 22 * record;
      std::copy(zeroed.begin() + static_cast<std::ptrdiff_t>(at),
                zeroed.begin() + static_cast<std::ptrdiff_t>(at + 22),
                saved.begin() + static_cast<std::ptrdiff_t>(at));
    }
    QCOMPARE(folder.Read("saved"), ToQByteArray(saved));
  }

  void sixteenCharactersAreRefusedWithTheBox() {
    AppFixture fixture;
    TestFolder folder;
    QTreeWidget* tree = ShowEditor(fixture, folder.Write("mma_ucp", MenuFileBytes(kMenu)));
    QTreeWidgetItem* item = ItemNamed(tree, "Messages");
    QLineEdit* editor = EditWithF2(tree, item);
    QVERIFY(editor);
    TypeAndCommit(editor, QStringLiteral("Sixteen chars!!!"));
    // One box, once the editor has closed.
    QTRY_COMPARE(fixture.dialogs->Messages().size(), std::size_t{1});
    const auto box = fixture.dialogs->Messages()[0];
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("Max Length is 15"));
    QCOMPARE(box.icon, MessageIcon::None);
    QCOMPARE(item->text(0), QStringLiteral("Messages"));

    // The entry can be edited again; an empty name is accepted.
    editor = EditWithF2(tree, item);
    QVERIFY(editor);
    TypeAndCommit(editor, QString());
    QCOMPARE(item->text(0), QString());

    fixture.dialogs->paths = {folder.Path("saved")};
    Trigger(fixture.forms->Form9, "Savemmaucp1");
    std::vector<RecordShape> expected = kMenu;
    expected[0].name = "";
    Bytes saved = MenuFileBytes(kMenu);
    const Bytes zeroed = WithZeroTails(expected);
    std::copy(zeroed.begin() + 10, zeroed.begin() + 32, saved.begin() + 10);
    QCOMPARE(folder.Read("saved"), ToQByteArray(saved));
    QCOMPARE(fixture.dialogs->Messages().size(), std::size_t{1});
  }

  // The last record of a short file runs past its end: a name longer than the bytes left
  // is refused in seemtool's words, and the tree keeps the old name.
  void nameTheFileHasNoRoomForIsRefused() {
    AppFixture fixture;
    TestFolder folder;
    Bytes file = MenuFileBytes({{255, "Main"}, {0, "Games"}, {255, "Tools"}, {255, "Media"}});
    file.resize(87);  // the last record starts at 76: its name field runs from 82 to 97
    QTreeWidget* tree = ShowEditor(fixture, folder.Write("mma_ucp", file));
    QTreeWidgetItem* item = ItemNamed(tree, "Media");
    QVERIFY(item);
    TypeAndCommit(EditWithF2(tree, item), QStringLiteral("Multimedia"));
    QTRY_COMPARE(fixture.dialogs->Messages().size(), std::size_t{1});
    QCOMPARE(fixture.dialogs->Messages()[0].text,
             QStringLiteral("Cannot change byte 91 (0x5B): it lies beyond the end of this 87-byte "
                            "file"));
    QCOMPARE(item->text(0), QStringLiteral("Media"));
    QVERIFY(!fixture.forms->Form9->isWindowModified());
    // A name that fits is taken.
    TypeAndCommit(EditWithF2(tree, item), QStringLiteral("Music"));
    QCOMPARE(item->text(0), QStringLiteral("Music"));
  }

  void sixteenCharacterLabelCannotBeEdited() {
    AppFixture fixture;
    TestFolder folder;
    QTreeWidget* tree = ShowEditor(fixture, folder.Write("mma_ucp", MenuFileBytes(kMenu)));
    QTreeWidgetItem* item = ItemNamed(tree, "ABCDEFGHIJKLMNOP");
    QVERIFY(item);
    QVERIFY(!EditWithF2(tree, item));
    DoubleClick(tree, item);
    QVERIFY(!OpenEditor(tree));
    QVERIFY(ItemNamed(tree, "Inbox")->flags() & Qt::ItemIsEditable);
  }

  void cancelKeepsThePreviousFileForALaterSave() {
    AppFixture fixture;
    TestFolder folder;
    const Bytes file = MenuFileBytes(kMenu, {0x77, 0x78});
    QTreeWidget* tree = ShowEditor(fixture, folder.Write("mma_ucp", file));
    TypeAndCommit(EditWithF2(tree, ItemNamed(tree, "Display")), QStringLiteral("Screen"));

    // Closed over the rename, it asks at once; Cancel keeps it open with everything.
    fixture.forms->Form9->close();
    QCOMPARE(fixture.dialogs->asked.back().kind, QStringLiteral("question"));
    QCOMPARE(fixture.dialogs->asked.back().text,
             QStringLiteral("Save the changes to mma_ucp before closing?"));
    QVERIFY(fixture.forms->Form9->isVisible());
    QCOMPARE(tree->topLevelItemCount(), 3);

    // Opening another file over the rename asks too; Cancel keeps everything.
    Trigger(fixture.forms->Form9, "Openmmaucp1");
    QCOMPARE(fixture.dialogs->asked.back().text,
             QStringLiteral("Discard the unsaved changes to mma_ucp?"));
    QCOMPARE(tree->topLevelItemCount(), 3);

    // Discard: the tree is emptied and the cancelled dialog leaves it so.
    fixture.dialogs->answers = {true};
    Trigger(fixture.forms->Form9, "Openmmaucp1");
    QCOMPARE(tree->topLevelItemCount(), 0);
    Trigger(fixture.forms->Form9, "Openmmaucp1");
    QCOMPARE(tree->topLevelItemCount(), 0);

    fixture.dialogs->paths = {std::nullopt};
    Trigger(fixture.forms->Form9, "Savemmaucp1");  // save dialog cancelled
    QCOMPARE(folder.Entries(), QStringList{"mma_ucp"});

    fixture.dialogs->paths = {folder.Path("saved")};
    Trigger(fixture.forms->Form9, "Savemmaucp1");
    // Only the renamed name's field is written again, zero after the name.
    std::vector<RecordShape> expected = kMenu;
    expected[5].name = "Screen";
    expected[5].tail = 0;
    QCOMPARE(folder.Read("saved"), ToQByteArray(MenuFileBytes(expected, {0x77, 0x78})));
    QVERIFY(fixture.dialogs->Messages().empty());
  }

  void refusedOrFailedReadKeepsThePreviousFile() {
    AppFixture fixture;
    TestFolder folder;
    QTreeWidget* tree = ShowEditor(fixture, folder.Write("mma_ucp", MenuFileBytes(kMenu)));
    const QString short_path = folder.Write("short", Bytes(9, 0x11));
    const QString missing_path = folder.Path("missing");
    fixture.dialogs->paths = {short_path, missing_path, folder.Path("saved")};
    Trigger(fixture.forms->Form9, "Openmmaucp1");
    QCOMPARE(tree->topLevelItemCount(), 0);
    Trigger(fixture.forms->Form9, "Openmmaucp1");
    QCOMPARE(tree->topLevelItemCount(), 0);

    const auto messages = fixture.dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{2});
    QCOMPARE(messages[0].text,
             QStringLiteral("Could not read %1: it is 9 bytes, too short to hold the 10-byte "
                            "header.")
                 .arg(short_path));
    QCOMPARE(messages[0].icon, MessageIcon::Error);
    QVERIFY(messages[1].text.startsWith(QStringLiteral("Could not read %1: ").arg(missing_path)));

    Trigger(fixture.forms->Form9, "Savemmaucp1");
    QCOMPARE(folder.Read("saved"), ToQByteArray(MenuFileBytes(kMenu)));
  }

  void nothingIsSavedBeforeAReadAndAFailedSaveIsReported() {
    AppFixture fixture;
    TestFolder folder;
    QDir().mkdir(folder.Path("folder"));
    ShowEditor(fixture, QString());
    fixture.dialogs->paths = {std::nullopt};
    fixture.forms->Form9->close();
    Click(fixture.forms->Form1, "Button7");  // the open dialog is cancelled
    QVERIFY(!Find<QAction>(fixture.forms->Form9, "Savemmaucp1")->isEnabled());
    fixture.dialogs->paths = {folder.Write("mma_ucp", MenuFileBytes(kMenu)), folder.Path("folder")};
    Trigger(fixture.forms->Form9, "Openmmaucp1");
    Trigger(fixture.forms->Form9, "Savemmaucp1");
    QCOMPARE(fixture.dialogs->Messages().size(), std::size_t{1});
    QCOMPARE(fixture.dialogs->Messages()[0].text,
             QStringLiteral("Could not save %1: it is a folder, not a file.")
                 .arg(folder.Path("folder")));
  }

  void largeMenuOpensWithoutAPause() {
    std::vector<RecordShape> records;
    for (int k = 0; k < 4000; ++k) {
      records.push_back(
          {static_cast<std::uint8_t>(k < 200 ? 255 : k % 200), "Entry " + std::to_string(k)});
    }
    AppFixture fixture;
    TestFolder folder;
    const QString path = folder.Write("mma_ucp", MenuFileBytes(records));
    QElapsedTimer timer;
    timer.start();
    QTreeWidget* tree = ShowEditor(fixture, path);
    QCoreApplication::processEvents();
    qInfo("Opening a menu of 4000 records took %lld ms", timer.elapsed());
    QCOMPARE(tree->topLevelItemCount(), 200);
    QCOMPARE(tree->topLevelItem(199)->childCount(), 19);
    QCOMPARE(tree->topLevelItem(199)->child(18)->text(0), QStringLiteral("Entry 3999"));
  }
};

FERROWYN_TEST_MAIN(MenuWindowTest)
#include "menu_window_test.moc"
