/*
 * Drives the window behind Form8 with real mouse clicks and menu actions, then compares the bytes
 * it saves with the bytes it read. Dialogs are scripted: each test queues its answers in
 * `fixture.dialogs->paths` before `ShowForm`, because showing the form already asks for a file,
 * and each later open or save takes the next answer. A `std::nullopt` answer stands for a
 * cancelled dialog. The files are synthetic patterns in which only the bytes behind the boxes
 * matter.
 */
#include <QCheckBox>
#include <QDir>
#include <QMenuBar>

#include <vector>

#include "editors/startup_options_window.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"

using testing_support::AppFixture;
using testing_support::Find;
using testing_support::TestFolder;
using testing_support::Trigger;

namespace {

// Listed from top to bottom as the window shows them; captions and the results of `Ticks` follow
// this order. It is not the order of the bytes: the boxes stand for offsets 35, 39, 128, 448 and
// 42.
const char* const kBoxes[] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"};

// A 004a_0001.seem of `size` bytes in which no byte is 1 unless a test puts it there.
QByteArray OptionsFile(int size) {
  QByteArray bytes(size, '\0');
  // Gives values from 3 to 252, repeating every 250 bytes, so 0 and 2, the values written for a
  // cleared box, do not occur by accident either. Offset 39 holds 42 and offset 448 holds 201.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(3 + i % 250);
  return bytes;
}

void ClickBox(QWidget* form, const char* name) {
  auto* box = Find<QCheckBox>(form, name);
  // A failed QVERIFY leaves only this helper; the calling test goes on, already marked as failed.
  QVERIFY(box);
  // On the indicator, near the left edge, as a user would.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

std::vector<bool> Ticks(QWidget* form) {
  std::vector<bool> ticks;
  for (const char* name : kBoxes) ticks.push_back(Find<QCheckBox>(form, name)->isChecked());
  return ticks;
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in `_data` supplies the
// rows for the test of the same name. Every test builds its own fixture, so no buffer or scripted
// answer carries over.
class StartupOptionsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void captionsMenuAndOrderOfTheBoxes() {
    AppFixture fixture;
    display::StartupOptionsEditor* form = fixture.forms->Form8;
    QCOMPARE(form->windowTitle(), QStringLiteral("004a_0001 Seem Editor"));
    const char* captions[] = {"Custom Startup(/a/custwakeup.gif)", "Custom Outer LCD Text",
                              "Display phone number with no dashes",
                              "Splash Screen(On = Blue hellomoto; Off = Original hellomoto",
                              "Lock phone on startup"};
    toolkit::ShowForm(*form);
    // Starts below zero so that a first box at y 0 still passes.
    int above = -1;
    for (int i = 0; i < 5; ++i) {
      auto* box = Find<QCheckBox>(form, kBoxes[i]);
      QCOMPARE(box->text(), QString::fromUtf8(captions[i]));
      QVERIFY(!box->isChecked());
      QVERIFY(box->y() > above);  // one under another, CheckBox1 on top
      above = box->y();
    }
    QVERIFY(!Find<QAction>(form, "Saveseemfile1")->isEnabled());  // nothing read yet
    QVERIFY(Find<QAction>(form, "Openseemfile1")->isEnabled());
    // The actions of a menu bar are its top-level entries, so this fails if About1 moves into a
    // submenu.
    QVERIFY(
        Find<QMenuBar>(form, "Form8MenuBar")->actions().contains(Find<QAction>(form, "About1")));
    QVERIFY(!(form->windowFlags() & Qt::WindowMinimizeButtonHint));
  }

  // Each box shows its byte; each click writes the row's value into the buffer and the saved
  // file differs from the one read in that byte alone.
  void clicksWriteTheirByteAndNothingElse_data() {
    // `before` and `after` are values of the byte at `offset`. A tick writes 1; clearing writes 0,
    // except for CheckBox2, which writes 2.
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("after");
    QTest::newRow("startup ticked") << "CheckBox1" << 35 << 0 << 1 << 1;
    QTest::newRow("startup cleared") << "CheckBox1" << 35 << 1 << 1 << 0;
    QTest::newRow("lcd text 0 ticked") << "CheckBox2" << 39 << 0 << 1 << 1;
    // The byte goes 0, 1, 2: clearing the box again does not bring back the value that was read.
    QTest::newRow("lcd text 0 ticked, cleared") << "CheckBox2" << 39 << 0 << 2 << 2;
    QTest::newRow("lcd text 2 ticked") << "CheckBox2" << 39 << 2 << 1 << 1;
    QTest::newRow("lcd text 1 cleared") << "CheckBox2" << 39 << 1 << 1 << 2;
    QTest::newRow("dashes 5 ticked") << "CheckBox3" << 128 << 5 << 1 << 1;
    QTest::newRow("dashes 5 ticked, cleared") << "CheckBox3" << 128 << 5 << 2 << 0;
    QTest::newRow("splash cleared") << "CheckBox4" << 448 << 1 << 1 << 0;
    QTest::newRow("lock ticked") << "CheckBox5" << 42 << 0 << 1 << 1;
    QTest::newRow("lock ticked, cleared, ticked") << "CheckBox5" << 42 << 0 << 3 << 1;
  }

  void clicksWriteTheirByteAndNothingElse() {
    QFETCH(QString, box);
    QFETCH(int, offset);
    QFETCH(int, before);
    QFETCH(int, clicks);
    QFETCH(int, after);
    AppFixture fixture;
    TestFolder folder;
    // Must be longer than 448, the highest offset in the rows, so that each row's byte lies inside
    // the file.
    QByteArray file = OptionsFile(460);
    file[offset] = static_cast<char>(before);
    fixture.dialogs->paths = {folder.Write("004a_0001.seem", file), folder.Path("saved.seem")};
    display::StartupOptionsEditor* form = fixture.forms->Form8;
    toolkit::ShowForm(*form);
    QCOMPARE(fixture.dialogs->asked.at(0).title, QStringLiteral("Locate file 004a_0001.seem"));

    auto* checkbox = Find<QCheckBox>(form, qPrintable(box));
    // Only 1 counts as ticked; 0, 2 and 5 all show an empty box.
    QCOMPARE(checkbox->isChecked(), before == 1);
    for (int i = 0; i < clicks; ++i) ClickBox(form, qPrintable(box));
    QCOMPARE(checkbox->isChecked(), after == 1);
    QCOMPARE(folder.Read("004a_0001.seem"), file);  // a click never touches the file

    Trigger(form, "Saveseemfile1");
    QCOMPARE(fixture.dialogs->asked.at(1).title, QStringLiteral("Location to save 004a_0001.seem"));
    // The expected file is the input with this one byte replaced, so comparing whole files also
    // catches a changed length or a stray write elsewhere.
    file[offset] = static_cast<char>(after);
    QCOMPARE(folder.Read("saved.seem"), file);
    QVERIFY(fixture.dialogs->Messages().empty());
  }

  // Setting the boxes from a file writes nothing back: values other than 1 survive a read and
  // a save, byte 39 of 0 included, also when the read clears boxes that an earlier file ticked.
  void readThenSaveGivesTheFileAsRead() {
    AppFixture fixture;
    TestFolder folder;
    QByteArray all_on = OptionsFile(600);
    for (int offset : {35, 39, 42, 128, 448}) all_on[offset] = 1;
    QByteArray file = OptionsFile(600);
    // Offset 42 keeps its pattern value 45, so this file ticks CheckBox1 alone. If unticking the
    // other four during the read counted as clicks, byte 39 would be saved as 2 and bytes 42, 128
    // and 448 as 0.
    file[35] = 1;
    file[39] = 0;
    file[128] = 5;
    file[448] = 2;
    fixture.dialogs->paths = {folder.Write("all_on.seem", all_on),
                              folder.Write("004a_0001.seem", file), folder.Path("saved.seem")};
    display::StartupOptionsEditor* form = fixture.forms->Form8;
    toolkit::ShowForm(*form);
    QCOMPARE(Ticks(form), (std::vector<bool>{true, true, true, true, true}));
    Trigger(form, "Openseemfile1");
    QCOMPARE(Ticks(form), (std::vector<bool>{true, false, false, false, false}));
    Trigger(form, "Saveseemfile1");
    QCOMPARE(folder.Read("saved.seem"), file);
  }

  // A box whose byte lies past the end of a short file shows the buffer (here a byte of a
  // longer file read earlier), and its change never reaches the saved file.
  void shortFileKeepsItsLengthAndOpenRunsTheRead() {
    AppFixture fixture;
    TestFolder folder;
    QByteArray longer = OptionsFile(500);
    longer[448] = 1;
    // With 100 bytes, offsets 35, 39 and 42 lie inside the file, while 128 and 448 lie past its
    // end.
    const QByteArray shorter = OptionsFile(100);
    fixture.dialogs->paths = {folder.Write("long.seem", longer),
                              folder.Write("short.seem", shorter), folder.Path("saved.seem")};
    display::StartupOptionsEditor* form = fixture.forms->Form8;
    toolkit::ShowForm(*form);
    Trigger(form, "Openseemfile1");
    QCOMPARE(fixture.dialogs->asked.at(1).title, QStringLiteral("Locate file 004a_0001.seem"));
    QVERIFY(Find<QCheckBox>(form, "CheckBox4")->isChecked());
    ClickBox(form, "CheckBox4");
    ClickBox(form, "CheckBox2");  // byte 39 lies inside the file and reaches it
    Trigger(form, "Saveseemfile1");
    // Still 100 bytes long: the cleared CheckBox4 has no place in it, and byte 39 goes from 42 to
    // 1.
    QByteArray expected = shorter;
    expected[39] = 1;
    QCOMPARE(folder.Read("saved.seem"), expected);
  }

  void cancelledOrFailedReadKeepsBoxesAndBuffer() {
    AppFixture fixture;
    TestFolder folder;
    QByteArray file = OptionsFile(460);
    file[39] = 1;
    QDir().mkdir(folder.Path("folder"));
    // Answers in order: the read on showing, the cancelled open, the open that fails on a folder,
    // and the save.
    fixture.dialogs->paths = {folder.Write("004a_0001.seem", file), std::nullopt,
                              folder.Path("folder"), folder.Path("saved.seem")};
    display::StartupOptionsEditor* form = fixture.forms->Form8;
    toolkit::ShowForm(*form);
    Trigger(form, "Openseemfile1");  // cancelled: silent
    QVERIFY(fixture.dialogs->Messages().empty());
    Trigger(form, "Openseemfile1");  // a folder: refused with a message
    const auto messages = fixture.dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{1});
    QVERIFY(messages[0].text.contains(QDir::toNativeSeparators(folder.Path("folder"))));
    // Still the state of the first file, whose byte 39 is 1; the save below shows that the buffer
    // survived as well.
    QCOMPARE(Ticks(form), (std::vector<bool>{false, true, false, false, false}));
    Trigger(form, "Saveseemfile1");
    QCOMPARE(folder.Read("saved.seem"), file);
  }

  void nothingIsSavedBeforeAFileIsReadAndCancelWritesNothing() {
    AppFixture fixture;
    TestFolder folder;
    // Cancels the question asked on showing, so Save must stay disabled.
    fixture.dialogs->paths = {std::nullopt};
    toolkit::ShowForm(*fixture.forms->Form8);
    QVERIFY(!Find<QAction>(fixture.forms->Form8, "Saveseemfile1")->isEnabled());
    const QString file = folder.Write("in.seem", QByteArray(40, 2));
    fixture.dialogs->paths = {file, std::nullopt};
    Trigger(fixture.forms->Form8, "Openseemfile1");
    Trigger(fixture.forms->Form8, "Saveseemfile1");  // cancelled
    // The input is the only entry, so the cancelled save left no empty or temporary file among
    // those listed.
    QCOMPARE(folder.Entries(), QStringList{"in.seem"});
    QVERIFY(fixture.dialogs->Messages().empty());
  }
};

FERROWYN_TEST_MAIN(StartupOptionsWindowTest)
#include "startup_options_window_test.moc"
