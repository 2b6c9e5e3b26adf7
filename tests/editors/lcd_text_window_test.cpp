#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <optional>
#include <vector>

#include "editors/lcd_text_window.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"

using testing_support::AppFixture;
using testing_support::Click;
using testing_support::Find;
using testing_support::Hex;
using testing_support::ScriptedDialogs;
using testing_support::TestFolder;
using testing_support::ToQByteArray;
using testing_support::TypeText;
using toolkit::MessageIcon;

namespace {

const QString kIdle = QStringLiteral("Status: Idle");
const QString kRead = QStringLiteral("Status: Read current lcd text from 0061_0001.seem");
const QString kEnabling = QStringLiteral("Status: Enabling custom LCD text feature");
const QString kEnabled = QStringLiteral("Status: Enabled custom LCD Text feature");
const QString kWrote = QStringLiteral("Status: Wrote new seem files");

// The 34-byte record of a text: units, terminator, 0xFF fill.
QByteArray LcdRecord(const char* units) {
  std::vector<std::uint8_t> bytes = Hex(units);
  bytes.resize(34, 0xFF);
  return ToQByteArray(bytes);
}

QByteArray OptionsFile(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(3 + i % 250);
  return bytes;
}

QString Status(QWidget* form) { return Find<QLabel>(form, "StatusPanel")->text(); }

// The titles of the file dialogs asked, in order.
QStringList FileDialogs(const ScriptedDialogs& dialogs) {
  QStringList titles;
  for (const auto& a : dialogs.asked) {
    if (a.kind != QStringLiteral("message")) titles << a.title;
  }
  return titles;
}

const QStringList kUpdateDialogs = {QStringLiteral("Locate file 004a_0001.seem"),
                                    QStringLiteral("Location to save 0061_0001.seem"),
                                    QStringLiteral("Location to save 0062_0001.seem")};

// Shows the window with its open dialog cancelled and types the new text.
display::OuterDisplayTextWindow* ShowWithNewText(AppFixture& fixture, const char* text) {
  display::OuterDisplayTextWindow* form = fixture.forms->Form2;
  fixture.dialogs->paths = {std::nullopt};
  toolkit::ShowForm(*form);
  TypeText(Find<QLineEdit>(form, "Edit2"), QString::fromLatin1(text));
  fixture.dialogs->asked.clear();
  return form;
}

std::optional<QString> PathIf(bool chosen, const QString& path) {
  return chosen ? std::optional<QString>(path) : std::nullopt;
}

}  // namespace

class LcdTextWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsAtStartUp() {
    AppFixture fixture;
    display::OuterDisplayTextWindow* form = fixture.forms->Form2;
    QCOMPARE(form->windowTitle(), QStringLiteral("Customize Outer LCD Display Text"));
    QCOMPARE(Find<QLabel>(form, "Label2")->text(), QStringLiteral("Current LCD Text: "));
    QCOMPARE(Find<QLabel>(form, "Label3")->text(), QStringLiteral("New LCD Text: "));
    QCOMPARE(Find<QPushButton>(form, "Button1")->text(), QStringLiteral("Update"));
    auto* edit1 = Find<QLineEdit>(form, "Edit1");
    QVERIFY(edit1->isEnabled());  // read-only, so it can be selected and reached
    QVERIFY(edit1->isReadOnly());
    QVERIFY(Find<QLineEdit>(form, "Edit2")->text().isEmpty());
    // One panel that holds its text, not a passing status bar message.
    auto* bar = Find<QStatusBar>(form, "StatusBar1");
    QCOMPARE(bar->findChildren<QLabel*>().size(), 1);
    QCOMPARE(Status(form), kIdle);
    QVERIFY(bar->currentMessage().isEmpty());
    QVERIFY(!(form->windowFlags() & Qt::WindowMinimizeButtonHint));
  }

  void showReadsTheCurrentText_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("record") << LcdRecord("0048 0069 0000") << "Hi";
    QTest::newRow("empty text") << LcdRecord("0000") << "";
    QTest::newRow("8-bit codes") << LcdRecord("00E9 00FF 0000") << QStringLiteral("\u00E9\u00FF");
    QTest::newRow("high byte not zero") << ToQByteArray(Hex("00 41 42 43 00 00")) << "ABC";
    // With no pair of zero bytes the walk stops at the end of the data.
    QTest::newRow("no terminator") << ToQByteArray(Hex("00 41 00 42")) << "AB";
    QTest::newRow("one byte") << ToQByteArray(Hex("41")) << "";
    QTest::newRow("empty file") << QByteArray() << "";
  }

  void showReadsTheCurrentText() {
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    AppFixture fixture;
    TestFolder folder;
    fixture.dialogs->paths = {folder.Write("0061_0001.seem", file)};
    display::OuterDisplayTextWindow* form = fixture.forms->Form2;
    toolkit::ShowForm(*form);
    QCOMPARE(fixture.dialogs->Titles(), QStringList{"Locate file 0061_0001.seem"});
    QCOMPARE(Find<QLineEdit>(form, "Edit1")->text(), shown);
    QCOMPARE(Status(form), kRead);
    QCOMPARE(folder.Read("0061_0001.seem"), file);
  }

  // Cancelled and refused reads keep the field and the status; the new text outlives the
  // window's closing, and Update never touches the current text.
  void cancelledOrRefusedReadKeepsWhatWasShown() {
    AppFixture fixture;
    TestFolder folder;
    fixture.dialogs->paths = {folder.Write("0061_0001.seem", LcdRecord("0048 0069 0000"))};
    display::OuterDisplayTextWindow* form = fixture.forms->Form2;
    toolkit::ShowForm(*form);
    TypeText(Find<QLineEdit>(form, "Edit2"), QStringLiteral("New"));
    form->close();
    fixture.dialogs->paths = {std::nullopt};
    toolkit::ShowForm(*form);
    QVERIFY(fixture.dialogs->Messages().empty());
    form->close();
    fixture.dialogs->paths = {folder.Write("big.seem", QByteArray(1025, 'A'))};
    toolkit::ShowForm(*form);
    QCOMPARE(fixture.dialogs->Messages().size(), std::size_t{1});
    QVERIFY(fixture.dialogs->Messages()[0].text.contains(
        QDir::toNativeSeparators(folder.Path("big.seem"))));

    Click(form, "Button1");  // every dialog cancelled
    QCOMPARE(Find<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Hi"));
    QCOMPARE(Find<QLineEdit>(form, "Edit2")->text(), QStringLiteral("New"));
    QCOMPARE(Status(form), kRead);
  }

  // Each dialog of the update may be cancelled; the update goes on with the next one.
  void updateGoesOnAfterEveryCancel_data() {
    QTest::addColumn<bool>("options");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("status");
    QTest::newRow("all chosen") << true << true << true << kWrote;
    QTest::newRow("004a cancelled") << false << true << true << kWrote;
    QTest::newRow("0061 cancelled") << true << false << true << kWrote;
    QTest::newRow("0062 cancelled") << true << true << false << kEnabled;
    QTest::newRow("004a, 0061 cancelled") << false << false << true << kWrote;
    QTest::newRow("004a, 0062 cancelled") << false << true << false << kIdle;
    QTest::newRow("0061, 0062 cancelled") << true << false << false << kEnabled;
    QTest::newRow("all cancelled") << false << false << false << kIdle;
  }

  void updateGoesOnAfterEveryCancel() {
    QFETCH(bool, options);
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(QString, status);
    AppFixture fixture;
    TestFolder folder;
    QByteArray options_file = OptionsFile(64);
    options_file[39] = 2;
    folder.Write("004a_0001.seem", options_file);
    display::OuterDisplayTextWindow* form = ShowWithNewText(fixture, "Hello");
    fixture.dialogs->paths = {PathIf(options, folder.Path("004a_0001.seem")),
                              PathIf(first, folder.Path("0061_0001.seem")),
                              PathIf(second, folder.Path("0062_0001.seem"))};
    Click(form, "Button1");

    QCOMPARE(fixture.dialogs->Titles(), kUpdateDialogs);
    if (options) options_file[39] = 1;  // that byte alone, the length kept
    QCOMPARE(folder.Read("004a_0001.seem"), options_file);
    const QByteArray record = LcdRecord("0048 0065 006C 006C 006F 0000");
    QCOMPARE(folder.Exists("0061_0001.seem"), first);
    if (first) QCOMPARE(folder.Read("0061_0001.seem"), record);
    QCOMPARE(folder.Exists("0062_0001.seem"), second);
    if (second) QCOMPARE(folder.Read("0062_0001.seem"), record);
    QCOMPARE(Status(form), status);
    QVERIFY(fixture.dialogs->Messages().empty());
  }

  // The status says the records were written only once 0062_0001.seem is, as documented: a
  // user who keeps the file there when asked to replace it reads the status as it stood. Each
  // dialog of the update offers its own file's name beside all files.
  void wroteOnlyOnceTheSecondRecordIsWritten() {
    AppFixture fixture;
    TestFolder folder;
    folder.Write("0062_0001.seem", QByteArray("old"));
    display::OuterDisplayTextWindow* form = ShowWithNewText(fixture, "Hi");
    fixture.dialogs->paths = {std::nullopt, folder.Path("0061_0001.seem"),
                              folder.Path("0062_0001.seem")};
    fixture.dialogs->answers = {false};  // "0062_0001.seem already exists. Replace it?" No.
    Click(form, "Button1");
    QCOMPARE(folder.Read("0061_0001.seem"), LcdRecord("0048 0069 0000"));
    QCOMPARE(folder.Read("0062_0001.seem"), QByteArray("old"));
    QCOMPARE(Status(form), kIdle);
    QVERIFY(fixture.dialogs->Messages().empty());
    QCOMPARE(fixture.dialogs->asked.at(0).filters,
             (QStringList{"Start-up options (004a_0001.seem)", "All files (*)"}));
    QCOMPARE(fixture.dialogs->asked.at(1).filters,
             (QStringList{"Outer display text (0061_0001.seem)", "All files (*)"}));
    QCOMPARE(fixture.dialogs->asked.at(2).filters,
             (QStringList{"Outer display text (0062_0001.seem)", "All files (*)"}));

    // Replaced when the user agrees: now it says so.
    fixture.dialogs->paths = {std::nullopt, std::nullopt, folder.Path("0062_0001.seem")};
    fixture.dialogs->answers = {true};
    Click(form, "Button1");
    QCOMPARE(folder.Read("0062_0001.seem"), LcdRecord("0048 0069 0000"));
    QCOMPARE(Status(form), kWrote);
  }

  void switchGrowsAShortFileTo40Bytes() {
    AppFixture fixture;
    TestFolder folder;
    folder.Write("004a_0001.seem", Hex("AA BB CC"));
    display::OuterDisplayTextWindow* form = ShowWithNewText(fixture, "");
    fixture.dialogs->paths = {folder.Path("004a_0001.seem")};
    Click(form, "Button1");
    QByteArray expected = ToQByteArray(Hex("AA BB CC"));
    expected.append(36, '\0');
    expected.append('\x01');
    QCOMPARE(folder.Read("004a_0001.seem"), expected);
    QCOMPARE(Status(form), kEnabled);
  }

  // A switch that cannot be written is reported; the status stays where it was and the
  // update goes on to the text files.
  void failedSwitchIsReportedAndTheUpdateGoesOn_data() {
    QTest::addColumn<bool>("saves");
    QTest::addColumn<QString>("status");
    QTest::newRow("saves cancelled") << false << kEnabling;
    QTest::newRow("saves chosen") << true << kWrote;
  }

  void failedSwitchIsReportedAndTheUpdateGoesOn() {
    QFETCH(bool, saves);
    QFETCH(QString, status);
    AppFixture fixture;
    TestFolder folder;
    display::OuterDisplayTextWindow* form = ShowWithNewText(fixture, "A");
    const QString missing = folder.Path("004a_0001.seem");
    fixture.dialogs->paths = {missing, PathIf(saves, folder.Path("0061_0001.seem")),
                              PathIf(saves, folder.Path("0062_0001.seem"))};
    Click(form, "Button1");
    QVERIFY(!folder.Exists("004a_0001.seem"));  // the switch never creates the file
    const auto messages = fixture.dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].title, QStringLiteral("Ferrowyn by Brannock"));
    QCOMPARE(messages[0].icon, MessageIcon::Error);
    QVERIFY(messages[0].text.contains(QDir::toNativeSeparators(missing)));
    QCOMPARE(FileDialogs(*fixture.dialogs), kUpdateDialogs);
    QCOMPARE(folder.Exists("0061_0001.seem"), saves);
    if (saves) QCOMPARE(folder.Read("0062_0001.seem"), LcdRecord("0041 0000"));
    QCOMPARE(Status(form), status);
  }

  // A record file that cannot be created reaches the error report and ends the command.
  void recordThatCannotBeCreatedEndsTheUpdate_data() {
    QTest::addColumn<bool>("first_fails");
    QTest::newRow("0061 fails") << true;
    QTest::newRow("0062 fails") << false;
  }

  void recordThatCannotBeCreatedEndsTheUpdate() {
    QFETCH(bool, first_fails);
    AppFixture fixture;
    TestFolder folder;
    folder.Write("004a_0001.seem", OptionsFile(64));
    QDir().mkdir(folder.Path("folder"));
    display::OuterDisplayTextWindow* form = ShowWithNewText(fixture, "A");
    const QString bad = folder.Path("folder");
    fixture.dialogs->paths = {folder.Path("004a_0001.seem"),
                              first_fails ? bad : folder.Path("0061_0001.seem"),
                              folder.Path("0062_0001.seem")};
    if (!first_fails) fixture.dialogs->paths.back() = bad;
    Click(form, "Button1");

    const auto messages = fixture.dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].title, QStringLiteral("Ferrowyn by Brannock"));
    QCOMPARE(messages[0].icon, MessageIcon::Error);
    QCOMPARE(messages[0].text, QStringLiteral("Could not save %1: it is a folder, not a file.")
                                   .arg(QDir::toNativeSeparators(bad)));
    QCOMPARE(FileDialogs(*fixture.dialogs),
             first_fails ? kUpdateDialogs.mid(0, 2) : kUpdateDialogs);
    QCOMPARE(folder.Exists("0061_0001.seem"), !first_fails);
    QVERIFY(!folder.Exists("0062_0001.seem"));
    QCOMPARE(Status(form), kEnabled);
  }

  // The new text takes 16 characters of codes 1 to 255, as typed or pasted, and they are
  // written as their codes.
  void newTextTakesSixteenEightBitCharacters() {
    AppFixture fixture;
    TestFolder folder;
    display::OuterDisplayTextWindow* form = ShowWithNewText(fixture, "A\xE9");
    auto* edit2 = Find<QLineEdit>(form, "Edit2");
    TypeText(edit2, QStringLiteral("\u20AC"));
    QApplication::clipboard()->setText(QStringLiteral("x\u20ACy"));
    edit2->paste();
    QCOMPARE(edit2->text(), QStringLiteral("A\u00E9"));
    TypeText(edit2, QStringLiteral("BCDEFGHIJKLMNOPQRS"));
    QCOMPARE(edit2->text(), QStringLiteral("A\u00E9BCDEFGHIJKLMNO"));

    fixture.dialogs->paths = {std::nullopt, std::nullopt, folder.Path("0062_0001.seem")};
    Click(form, "Button1");
    QCOMPARE(folder.Read("0062_0001.seem"),
             ToQByteArray(Hex("0041 00E9 0042 0043 0044 0045 0046 0047"
                              "0048 0049 004A 004B 004C 004D 004E 004F 0000")));
  }
};

FERROWYN_TEST_MAIN(LcdTextWindowTest)
#include "lcd_text_window_test.moc"
