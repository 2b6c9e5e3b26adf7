#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "editors/bit_dialog.h"
#include "editors/feature_editor.h"
#include "tests/support/gui_test.h"
#include "tests/support/layout_check.h"
#include "tests/support/test_files.h"

using testing_support::AppFixture;
using testing_support::Click;
using testing_support::Find;
using testing_support::ShrinkToMinimum;
using testing_support::TestFolder;
using testing_support::Trigger;
using testing_support::VerifyLaidOut;
using toolkit::MessageIcon;
using Bytes = std::vector<std::uint8_t>;

namespace {

void ClickIndicator(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

}  // namespace

class BitDialogTest : public QObject {
  Q_OBJECT

  AppFixture* fixture_ = nullptr;
  TestFolder* folder_ = nullptr;

  features::FeatureEditor* Editor() { return fixture_->forms->Form3; }
  features::BitSettingDialog* Dialog() { return fixture_->forms->Form6; }
  Bytes Data() { return Editor()->Document().Buffer().Snapshot(); }
  Bytes Slice(std::size_t from, std::size_t to) {
    const Bytes all = Data();
    return Bytes(all.begin() + static_cast<std::ptrdiff_t>(from),
                 all.begin() + static_cast<std::ptrdiff_t>(to));
  }
  QLineEdit* Field() { return Find<QLineEdit>(Dialog(), "Edit1"); }
  QCheckBox* BitBox(int bit) {
    return Find<QCheckBox>(Dialog(), QStringLiteral("CheckBox%1").arg(bit + 1).toUtf8());
  }
  // The eight boxes as a byte: bit n set when "Bit n" is checked.
  int Shown() {
    int byte = 0;
    for (int bit = 0; bit < 8; ++bit) byte |= BitBox(bit)->isChecked() << bit;
    return byte;
  }
  bool AllEnabled(bool enabled) {
    for (int bit = 0; bit < 8; ++bit) {
      if (BitBox(bit)->isEnabled() != enabled) return false;
    }
    return true;
  }
  // Sets a byte of a whole-buffer file and reads it into the editor, as a file of these bytes.
  Bytes image_ = Bytes(1024, 0);
  void Put(std::size_t offset, std::uint8_t value) {
    image_[offset] = value;
    Editor()->OpenPath(folder_->Write("image.seem", image_));
  }
  void ReadIntoEditor(const Bytes& bytes) {
    fixture_->dialogs->paths.push_back(folder_->Write("in.seem", bytes));
    toolkit::ShowForm(*Editor());
  }
  void Seek(const QString& text) {
    Field()->clear();
    QTest::keyClicks(Field(), text);
    Click(Dialog(), "Button1");
  }

 private slots:
  void init() {
    fixture_ = new AppFixture;
    folder_ = new TestFolder;
  }
  void cleanup() {
    delete folder_;
    delete fixture_;
  }

  void dialogHasItsControls() {
    features::BitSettingDialog* dialog = Dialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Modify bit setting"));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!dialog->findChild<QMenuBar*>());
    QCOMPARE(Find<QLabel>(dialog, "Label1")->text(), QStringLiteral("Offset(Hex):"));
    QCOMPARE(Find<QLabel>(dialog, "Label1")->buddy(), Field());
    QCOMPARE(Field()->accessibleName(), QStringLiteral("Offset(Hex)"));
    QCOMPARE(Find<QPushButton>(dialog, "Button1")->text(), QStringLiteral("Seek"));
    QVERIFY(Find<QPushButton>(dialog, "Button1")->isDefault());
    QCOMPARE(Find<QPushButton>(dialog, "Button2")->text(), QStringLiteral("Okay"));
    for (int bit = 0; bit < 8; ++bit) {
      QCOMPARE(BitBox(bit)->text(), QStringLiteral("Bit %1").arg(bit));
    }
    QVERIFY(AllEnabled(false));

    Trigger(Editor(), "ModifyBitSetting1");
    QVERIFY(dialog->isVisible());
    QTest::keyClicks(Field(), QStringLiteral("12345"));
    QCOMPARE(Field()->text(), QStringLiteral("1234"));  // at most four characters are typed
  }

  // The offset row stands above the eight boxes, "Okay" below them, and nothing clips or
  // overlaps at the opening size or the smallest.
  void controlsStandInOrderAndNothingClips_data() {
    QTest::addColumn<bool>("minimum");
    QTest::newRow("opening size") << false;
    QTest::newRow("minimum size") << true;
  }
  void controlsStandInOrderAndNothingClips() {
    QFETCH(bool, minimum);
    Trigger(Editor(), "ModifyBitSetting1");
    if (minimum) ShrinkToMinimum(Dialog());
    VerifyLaidOut(Dialog());
    if (QTest::currentTestFailed()) return;

    const QRect label = Find<QLabel>(Dialog(), "Label1")->geometry();
    const QRect seek = Find<QPushButton>(Dialog(), "Button1")->geometry();
    QVERIFY(label.right() < Field()->geometry().left());
    QVERIFY(Field()->geometry().right() < seek.left());
    int above = std::max({label.bottom(), Field()->geometry().bottom(), seek.bottom()});
    for (int bit = 0; bit < 8; ++bit) {
      QVERIFY(BitBox(bit)->geometry().top() > above);
      above = BitBox(bit)->geometry().bottom();
    }
    // "Okay" stands in the dialog's button box, below the boxes.
    auto* okay = Find<QPushButton>(Dialog(), "Button2");
    QVERIFY(okay->mapTo(BitBox(7)->parentWidget(), QPoint(0, 0)).y() > above);
    QVERIFY(qobject_cast<QDialogButtonBox*>(okay->parentWidget()));
    QCOMPARE(qobject_cast<QDialogButtonBox*>(okay->parentWidget())->buttonRole(okay),
             QDialogButtonBox::AcceptRole);
  }

  // Return in the offset field seeks once, as does Return on the focused "Seek"; Tab goes
  // from the field through "Seek" and the boxes to "Okay".
  void returnSeeksAndTabFollowsTheScreen() {
    Put(0x44, 0xB0);
    Put(0x12, 0x05);
    Trigger(Editor(), "ModifyBitSetting1");
    Dialog()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Dialog()));
    Field()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(Field(), QStringLiteral("44"));
    QTest::keyClick(Field(), Qt::Key_Return);
    QVERIFY(AllEnabled(true));
    QCOMPARE(Shown(), 0xB0);

    // Seeking twice would show the refusal twice.
    Field()->clear();
    QTest::keyClicks(Field(), QStringLiteral("400"));
    QTest::keyClick(Field(), Qt::Key_Return);
    QCOMPARE(fixture_->dialogs->Messages().size(), std::size_t{1});
    QCOMPARE(Shown(), 0xB0);

    Field()->clear();
    QTest::keyClicks(Field(), QStringLiteral("12"));
    QTest::keyClick(Field(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find<QPushButton>(Dialog(), "Button1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Shown(), 0x05);
    QCOMPARE(fixture_->dialogs->Messages().size(), std::size_t{1});

    for (int bit = 0; bit < 8; ++bit) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), BitBox(bit));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find<QPushButton>(Dialog(), "Button2"));
  }

  // Both windows show the one document: a bit set in one shows in the other at once, and a
  // shorter file read since the Seek disables the boxes of a byte it no longer holds.
  void bothWindowsShowTheOneDocument() {
    Bytes file(122, 0);
    file[68] = 0xB0;
    ReadIntoEditor(file);
    Trigger(Editor(), "ModifyBitSetting1");
    Seek(QStringLiteral("44"));
    QVERIFY(AllEnabled(true));
    QCOMPARE(Shown(), 0xB0);
    QCOMPARE(Data()[68], 0xB0);  // seeking writes nothing

    auto* engineering = Find<QCheckBox>(Editor(), "CheckBox45");
    QVERIFY(engineering->isChecked());
    ClickIndicator(BitBox(4));
    QCOMPARE(Data()[68], 0xA0);
    QVERIFY(!engineering->isChecked());  // it shows bit 4
    ClickIndicator(engineering);
    QCOMPARE(Data()[68], 0xB0);
    QCOMPARE(Shown(), 0xB0);
    ClickIndicator(engineering);
    QCOMPARE(Data()[68], 0x00);
    QCOMPARE(Shown(), 0x00);
    ClickIndicator(BitBox(0));
    QCOMPARE(Data()[68], 0x01);
    QCOMPARE(Slice(0, 68), Bytes(68, 0));
    QCOMPARE(Slice(69, 122), Bytes(122 - 69, 0));

    // Undo in the editor takes the dialog's bit back, and the dialog shows it.
    Trigger(Editor(), "Undo");
    QCOMPARE(Data()[68], 0x00);
    QCOMPARE(Shown(), 0x00);

    fixture_->dialogs->answers = {true};  // discard the unsaved changes
    Editor()->OpenPath(folder_->Write("short.seem", Bytes(50, 0xFF)));
    QCOMPARE(Editor()->Document().Length(), 50u);
    QVERIFY(AllEnabled(false));
    QCOMPARE(BitBox(0)->toolTip(), QStringLiteral("beyond the end of this 50-byte file"));
    QVERIFY(!Editor()->isWindowModified());
  }

  void seekWithAnEmptyFieldDoesNothing() {
    Trigger(Editor(), "ModifyBitSetting1");
    Click(Dialog(), "Button1");
    QVERIFY(AllEnabled(false));  // byte 0 was not sought

    Put(0, 0xFF);
    Put(68, 0x10);
    Seek(QStringLiteral("44"));
    QCOMPARE(Shown(), 0x10);
    Field()->clear();
    Click(Dialog(), "Button1");
    QVERIFY(AllEnabled(true));
    QCOMPARE(Shown(), 0x10);
    // Typing another offset without "Seek" changes nothing either.
    QTest::keyClicks(Field(), QStringLiteral("0"));
    ClickIndicator(BitBox(1));
    QCOMPARE(Data()[68], 0x12);
    QCOMPARE(Data()[0], 0xFF);
    QVERIFY(fixture_->dialogs->Messages().empty());
  }

  void nonDigitEndsTheOffset() {
    Put(0, 0x81);
    Put(1, 0x7E);
    Trigger(Editor(), "ModifyBitSetting1");
    Seek(QStringLiteral("z"));
    QCOMPARE(Shown(), 0x81);
    Seek(QStringLiteral("1z"));
    QCOMPARE(Shown(), 0x7E);
  }

  void offsetBeyondTheBufferIsRefusedWithAMessage() {
    Put(0x3FF, 0x80);
    Put(0x12, 0x05);
    Trigger(Editor(), "ModifyBitSetting1");
    Seek(QStringLiteral("3FF"));  // the last byte of the buffer
    QCOMPARE(Shown(), 0x80);
    Seek(QStringLiteral("12"));
    for (const char* text : {"400", "ffff"}) {
      Seek(QString::fromUtf8(text));
      QCOMPARE(Shown(), 0x05);
      QVERIFY(AllEnabled(true));
    }
    const auto messages = fixture_->dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{2});
    QCOMPARE(messages[0].title, QStringLiteral("Ferrowyn by Brannock"));
    QCOMPARE(messages[0].icon, MessageIcon::Warning);
    QCOMPARE(messages[0].text,
             QStringLiteral(
                 "Offset 400 lies beyond the 1024-byte buffer, which holds offsets 0 to 3FF."));
    QVERIFY(messages[1].text.startsWith(QStringLiteral("Offset FFFF ")));
    // The boxes still act on the offset of the last accepted "Seek".
    ClickIndicator(BitBox(1));
    QCOMPARE(Data()[0x12], 0x07);
  }

  void showingFromHiddenResetsTheDialog() {
    Put(0x20, 0xFF);
    Trigger(Editor(), "ModifyBitSetting1");
    Seek(QStringLiteral("20"));
    QCOMPARE(Shown(), 0xFF);

    Trigger(Editor(), "ModifyBitSetting1");  // visible: brought to the front, no reset
    QCOMPARE(Field()->text(), QStringLiteral("20"));
    QVERIFY(AllEnabled(true));

    Click(Dialog(), "Button2");  // "Okay" closes, keeping every change
    QVERIFY(!Dialog()->isVisible());
    Trigger(Editor(), "ModifyBitSetting1");
    QVERIFY(Dialog()->isVisible());
    QVERIFY(AllEnabled(false));
    QCOMPARE(Shown(), 0x00);
    QVERIFY(Field()->text().isEmpty());
    QCOMPARE(Data()[0x20], 0xFF);  // unchecking the boxes wrote nothing
  }

  void worksBeforeAnyFileAndTheNextReadReplacesWhatTheFileCovers() {
    Trigger(Editor(), "ModifyBitSetting1");
    Seek(QStringLiteral("10"));
    QCOMPARE(Shown(), 0x00);
    ClickIndicator(BitBox(3));
    Seek(QStringLiteral("200"));
    ClickIndicator(BitBox(7));
    QCOMPARE(Data()[0x10], 0x08);
    QCOMPARE(Data()[0x200], 0x80);

    ReadIntoEditor(Bytes(122, 0x11));
    QCOMPARE(Data()[0x10], 0x11);
    QCOMPARE(Data()[0x200], 0x80);
    QCOMPARE(Shown(), 0x80);  // the dialog shows the byte as at its last "Seek"
  }

  // Once a file is read, a bit at or beyond its end would never reach the saved file.
  void seekBeyondTheEndOfTheFileReadChangesNothing() {
    ReadIntoEditor(Bytes(50, 0x0F));
    Trigger(Editor(), "ModifyBitSetting1");
    Seek(QStringLiteral("31"));  // 49, the last byte
    QCOMPARE(Shown(), 0x0F);
    fixture_->dialogs->asked.clear();
    Seek(QStringLiteral("32"));  // 50
    const auto messages = fixture_->dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].text,
             QStringLiteral("Offset 32 lies beyond the end of this 50-byte file."));
    QCOMPARE(Shown(), 0x0F);  // the boxes still stand for byte 49
    ClickIndicator(BitBox(7));
    QCOMPARE(Data()[49], 0x8F);
    QCOMPARE(Data()[50], 0x00);
  }
};

FERROWYN_TEST_MAIN(BitDialogTest)
#include "bit_dialog_test.moc"
