/*
 * Drives the category name window as a user would, typing a name and clicking "Create", and checks
 * the bytes that reach the disk and the dialogs met on the way. Answers to the file and question
 * dialogs are queued in the fixture before the click, since the click runs the whole save. What
 * was asked is then read back from the same dialogs object. The tests cover the record for several
 * names, the ways a save can end without a file, and the shortcut that opens the window.
 */
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

#include "app/main_window.h"
#include "editors/category_window.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"

using testing_support::AppFixture;
using testing_support::Click;
using testing_support::Find;
using testing_support::Hex;
using testing_support::TestFolder;
using testing_support::ToQByteArray;
using testing_support::TypeText;
using toolkit::MessageIcon;

namespace {

const QString kInstructions =
    QStringLiteral("Now upload the file 0259_0005.seem to your phone, and restart it.");

// The 30-byte record of a name: units, terminator, zero fill.
QByteArray CategoryRecord(const char* units) {
  // "0041 0062 0063 0000" gives 8 bytes, high byte of each unit first, and the resize adds 22
  // zeros. Units beyond 30 bytes would be cut off here, terminator included.
  std::vector<std::uint8_t> bytes = Hex(units);
  bytes.resize(30, 0x00);
  return ToQByteArray(bytes);
}

// The name goes in as key events, so the field's own length limit applies to it as it does to a
// user.
display::CategoryNameWindow* ShowWithName(AppFixture& fixture, const QString& name) {
  display::CategoryNameWindow* form = fixture.forms->Form7;
  toolkit::ShowForm(*form);
  TypeText(Find<QLineEdit>(form, "Edit1"), name);
  return form;
}

// The instructions are shown last, as a plain box, and the window is hidden afterwards.
void VerifyInstructionsAndHidden(AppFixture& fixture, display::CategoryNameWindow* form) {
  const auto messages = fixture.dialogs->Messages();
  // A failed check returns from this helper alone and the calling test runs on, so this one must
  // stand before back(), which needs a non-empty list.
  QVERIFY(!messages.empty());
  QCOMPARE(messages.back().title, QStringLiteral("Instructions"));
  QCOMPARE(messages.back().text, kInstructions);
  QCOMPARE(messages.back().icon, MessageIcon::None);
  QVERIFY(!form->isVisible());
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name plus _data
// supplies rows. Every run builds its own fixture, so no queued answer carries over.
class CategoryWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsAndNoShowStep() {
    AppFixture fixture;
    display::CategoryNameWindow* form = fixture.forms->Form7;
    QCOMPARE(form->windowTitle(), QStringLiteral("Custom \"General\" Category Name"));
    QCOMPARE(Find<QLabel>(form, "Label1")->text(), QStringLiteral("Category Name: "));
    QCOMPARE(Find<QPushButton>(form, "Button1")->text(), QStringLiteral("Create"));
    toolkit::ShowForm(*form);
    QVERIFY(fixture.dialogs->asked.empty());
    QVERIFY(!(form->windowFlags() & Qt::WindowMinimizeButtonHint));
  }

  void createWritesTheRecord_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("Abc") << "Abc" << CategoryRecord("0041 0062 0063 0000");
    QTest::newRow("empty") << "" << QByteArray(30, '\0');
    // 14 characters and the terminator make 15 units of 2 bytes, which is exactly 30.
    QTest::newRow("fourteen, no fill")
        << "Fourteen chars"
        << ToQByteArray(Hex("0046 006F 0075 0072 0074 0065 0065 006E 0020 0063 0068 0061 0072"
                            "0073 0000"));
    // The name has 15 characters; the last "s" is dropped, so the terminator still fits.
    QTest::newRow("typed past the limit")
        << "Fifteen letters"
        << ToQByteArray(
               Hex("0046 0069 0066 0074 0065 0065 006E 0020 006C 0065 0074 0074 0065 0072 0000"));
    QTest::newRow("8-bit code") << QStringLiteral("Caf\u00E9")
                                << CategoryRecord("0043 0061 0066 00E9 0000");
  }

  void createWritesTheRecord() {
    QFETCH(QString, name);
    QFETCH(QByteArray, record);
    AppFixture fixture;
    TestFolder folder;
    // The old content is longer than the 30-byte record, so a tail left behind would show in the
    // comparison.
    folder.Write("0259_0005.seem", QByteArray(100, 'x'));  // replaced whole
    display::CategoryNameWindow* form = ShowWithName(fixture, name);
    fixture.dialogs->paths = {folder.Path("0259_0005.seem")};
    fixture.dialogs->answers = {true};  // "already exists. Replace it?"
    Click(form, "Button1");
    QCOMPARE(fixture.dialogs->asked.at(0).title, QStringLiteral("Location to save 0259_0005.seem"));
    // The record's name is offered beside all files.
    QCOMPARE(fixture.dialogs->asked.at(0).filters,
             (QStringList{"Category name (0259_0005.seem)", "All files (*)"}));
    QCOMPARE(fixture.dialogs->asked.at(1).kind, QStringLiteral("question"));
    QCOMPARE(folder.Read("0259_0005.seem"), record);
    // Only message boxes count here: the save dialog and the question stand in asked but not in
    // Messages().
    QCOMPARE(fixture.dialogs->Messages().size(), std::size_t{1});
    VerifyInstructionsAndHidden(fixture, form);
  }

  // The instructions follow a file written, and only that: a save cancelled, a file kept when
  // asked to replace it, or a save that failed (which is reported) tells the user nothing to
  // upload, and the window stays open with the name for another try.
  void noInstructionsWithoutAFileWritten_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("cancelled") << 0;
    QTest::newRow("kept") << 1;
    QTest::newRow("failed") << 2;
  }
  void noInstructionsWithoutAFileWritten() {
    QFETCH(int, way);
    AppFixture fixture;
    TestFolder folder;
    display::CategoryNameWindow* form = ShowWithName(fixture, QStringLiteral("Work"));
    if (way == 0) fixture.dialogs->paths = {std::nullopt};
    if (way == 1) {
      folder.Write("0259_0005.seem", QByteArray("old"));
      fixture.dialogs->paths = {folder.Path("0259_0005.seem")};
      fixture.dialogs->answers = {false};  // "already exists. Replace it?" No.
    }
    // A folder already bearing the file's name makes the write fail.
    if (way == 2) {
      QDir().mkdir(folder.Path("0259_0005.seem"));
      fixture.dialogs->paths = {folder.Path("0259_0005.seem")};
    }
    Click(form, "Button1");
    const auto messages = fixture.dialogs->Messages();
    for (const auto& message : messages) QVERIFY(message.text != kInstructions);
    QCOMPARE(messages.size(), std::size_t{way == 2 ? 1u : 0u});
    if (way == 2) {
      QCOMPARE(messages[0].icon, MessageIcon::Error);
      QVERIFY(messages[0].text.contains(QDir::toNativeSeparators(folder.Path("0259_0005.seem"))));
    }
    if (way == 1) QCOMPARE(folder.Read("0259_0005.seem"), QByteArray("old"));
    QVERIFY(form->isVisible());
    QCOMPARE(Find<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Work"));  // kept
  }

  void ctrlGOnTheMainWindowShowsTheCategoryWindow() {
    AppFixture fixture;
    app::MainWindow* main = fixture.forms->Form1;
    toolkit::ShowForm(*main);
    // Qt delivers shortcuts only to the active window, so the key must wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(main));
    QVERIFY(!fixture.forms->Form7->isVisible());
    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(fixture.forms->Form7->isVisible());
    QVERIFY(fixture.dialogs->asked.empty());
  }
};

FERROWYN_TEST_MAIN(CategoryWindowTest)
#include "category_window_test.moc"
