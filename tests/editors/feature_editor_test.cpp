#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/about_window.h"
#include "editors/bit_dialog.h"
#include "editors/feature_editor.h"
#include "formats/kinds.h"
#include "tests/support/gui_test.h"
#include "tests/support/layout_check.h"
#include "tests/support/test_files.h"

using testing_support::AppFixture;
using testing_support::Find;
using testing_support::Hex;
using testing_support::ShrinkToMinimum;
using testing_support::TestFolder;
using testing_support::ToQByteArray;
using testing_support::Trigger;
using testing_support::VerifyLaidOut;
using toolkit::MessageIcon;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The kind's fields as the rows of a table: what each control shows, where, and how.
enum class FeatureKind { Plain, Inverted, Radio };
struct Bits : std::vector<int> {
  int Shown() const { return front(); }
};
struct FeatureRow {
  const char* control;
  const char* frame;
  int top;
  const char* caption;
  std::size_t byte;
  Bits bits;
  FeatureKind kind;
  bool radio_value;
};

const std::vector<FeatureRow>& FeatureTable() {
  static const std::vector<FeatureRow> rows = [] {
    std::vector<FeatureRow> table;
    for (const formats::Field& field : formats::FeatureBits().Description().fields) {
      const bool radio = field.control_kind == formats::ControlKind::kRadio;
      const FeatureKind kind = radio                 ? FeatureKind::Radio
                               : field.on_value == 0 ? FeatureKind::Inverted
                                                     : FeatureKind::Plain;
      table.push_back({field.control.c_str(), field.group.c_str(), field.order,
                       field.screen_caption.c_str(), field.offset, Bits{field.bits}, kind,
                       field.on_value != 0});
    }
    return table;
  }();
  return rows;
}

// A file of 122 bytes, enough for every feature. With `bound` set, every bit that a control
// is bound to is 1 and every other bit 0; without it, the other way round, so that a control
// reading or writing a neighbouring bit shows.
Bytes BoundBitsFile(bool bound) {
  Bytes bytes(122, bound ? 0x00 : 0xFF);
  for (const FeatureRow& row : FeatureTable()) {
    for (int bit : row.bits) {
      const auto mask = static_cast<std::uint8_t>(1u << bit);
      if (bound) {
        bytes[row.byte] |= mask;
      } else {
        bytes[row.byte] &= static_cast<std::uint8_t>(~mask);
      }
    }
  }
  return bytes;
}

// Clicks a check box or radio button on its indicator, as a user does.
void ClickIndicator(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

bool Bit(const Bytes& bytes, std::int32_t offset, int bit) { return (bytes[offset] >> bit) & 1; }

// The frames as they stand on screen: each column from the top, columns from the left.
const std::vector<std::vector<const char*>> kColumns = {
    {"Phone Status", "Message", "Ring Styles"},
    {"Time and Date", "Security", "Connection", "In-Call Setup", "WebAccess", "SMS Storage",
     "Personalize"},
    {"Initial Setup", "MMS Message Setup", "Miscellaneous"},
};

// The rows of a frame, top to bottom.
std::vector<const FeatureRow*> RowsOf(const char* frame) {
  std::vector<const FeatureRow*> rows;
  for (const FeatureRow& row : FeatureTable()) {
    if (std::string_view(row.frame) == frame) rows.push_back(&row);
  }
  std::ranges::sort(rows, {}, &FeatureRow::top);
  return rows;
}

QString Plain(const QAction* action) { return QString(action->text()).remove(u'&'); }

// Each action's text marks one letter, and no two actions of a menu mark the same.
void VerifyMnemonics(const QList<QAction*>& actions) {
  QSet<QChar> keys;
  for (const QAction* action : actions) {
    if (action->isSeparator()) continue;
    const QString text = action->text();
    const qsizetype amp = text.indexOf(u'&');
    QVERIFY2(amp >= 0 && amp + 1 < text.size() && text[amp + 1].isLetterOrNumber(),
             qPrintable(text));
    QVERIFY2(!keys.contains(text[amp + 1].toLower()), qPrintable(text));
    keys.insert(text[amp + 1].toLower());
  }
}

}  // namespace

class FeatureEditorTest : public QObject {
  Q_OBJECT

  AppFixture* fixture_ = nullptr;
  TestFolder* folder_ = nullptr;

  features::FeatureEditor* Editor() { return fixture_->forms->Form3; }
  Bytes Data() { return Editor()->Document().Buffer().Snapshot(); }
  Bytes Slice(std::size_t from, std::size_t to) {
    const Bytes all = Data();
    return Bytes(all.begin() + static_cast<std::ptrdiff_t>(from),
                 all.begin() + static_cast<std::ptrdiff_t>(to));
  }
  QAbstractButton* Control(const FeatureRow& row) {
    return Find<QAbstractButton>(Editor(), row.control);
  }
  QGroupBox* FrameOf(const char* caption) {
    for (auto* frame : Editor()->Client()->findChildren<QGroupBox*>()) {
      if (frame->title() == QString::fromUtf8(caption)) return frame;
    }
    QTest::qFail(caption, __FILE__, __LINE__);
    return nullptr;
  }
  // Shows the editor, whose show step asks for the file; answers with `bytes` as a file.
  void ShowWith(const Bytes& bytes, const QString& name = QStringLiteral("in.seem")) {
    fixture_->dialogs->paths.push_back(folder_->Write(name, bytes));
    toolkit::ShowForm(*Editor());
  }
  void OpenAgain(const Bytes& bytes, const QString& name) {
    fixture_->dialogs->paths.push_back(folder_->Write(name, bytes));
    Trigger(Editor(), "Openseemfile1");
  }
  QByteArray SaveAs(const QString& name) {
    fixture_->dialogs->paths.push_back(folder_->Path(name));
    Trigger(Editor(), "Saveseemfile1");
    return folder_->Read(name);
  }
  // Every control shows its bit of the buffer.
  void VerifyControlsShow(const Bytes& bytes) {
    for (const FeatureRow& row : FeatureTable()) {
      const bool bit = Bit(bytes, row.byte, row.bits.Shown());
      bool expected = bit;
      if (row.kind == FeatureKind::Inverted) expected = !bit;
      if (row.kind == FeatureKind::Radio) expected = bit == row.radio_value;
      QVERIFY2(Control(row)->isChecked() == expected, row.control);
    }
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

  void windowHasItsMenusFramesAndControls() {
    features::FeatureEditor* editor = Editor();
    QCOMPARE(editor->windowTitle(), QStringLiteral("0032_0001 Seem Editor"));
    QVERIFY(!(editor->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(editor->windowFlags() & Qt::WindowMaximizeButtonHint));

    // Every menu and command has a mnemonic, unique within its menu; without the '&' the
    // texts are the documented captions, which screen readers hear.
    auto* bar = Find<QMenuBar>(editor, "Form3MenuBar");
    const QList<QAction*> top = bar->actions();
    VerifyMnemonics(top);
    QCOMPARE(top.size(), 5);
    QCOMPARE(Plain(top[0]), QStringLiteral("File"));
    QCOMPARE(Plain(top[1]), QStringLiteral("Edit"));
    QCOMPARE(Plain(top[2]), QStringLiteral("View"));
    QCOMPARE(Plain(top[3]), QStringLiteral("Tools"));
    QCOMPARE(Plain(top[4]), QStringLiteral("About"));
    QCOMPARE(top[4]->objectName(), QStringLiteral("About1"));
    QVERIFY(!top[4]->menu());
    QList<QAction*> file = top[0]->menu()->actions();
    VerifyMnemonics(file);
    // The editor's own commands, then what every editor's File menu has.
    QCOMPARE(file.size(), 10);
    QCOMPARE(file[0]->objectName(), QStringLiteral("Openseemfile1"));
    QCOMPARE(Plain(file[0]), QStringLiteral("Open seem file"));
    // The files it read or saved last, right below Open.
    QCOMPARE(file[1]->objectName(), QStringLiteral("OpenRecentMenu"));
    QVERIFY(file[1]->menu());
    file.removeAt(1);
    QCOMPARE(file[1]->objectName(), QStringLiteral("Saveseemfile1"));
    QCOMPARE(Plain(file[1]), QStringLiteral("Save seem file"));
    QVERIFY(!file[1]->isEnabled());
    QVERIFY(file[2]->isSeparator());
    QCOMPARE(file[3]->objectName(), QStringLiteral("ExportSettings"));
    QCOMPARE(file[4]->objectName(), QStringLiteral("ApplyPatch"));
    // Close and Quit end the menu, as items and not only as keys.
    QCOMPARE(file[5]->objectName(), QStringLiteral("SaveChangesAsPatch"));
    QVERIFY(file[6]->isSeparator());
    QCOMPARE(Plain(file[7]), QStringLiteral("Close"));
    QCOMPARE(file[7]->shortcut(), QKeySequence(QKeySequence::Close));
    QCOMPARE(Plain(file[8]), QStringLiteral("Quit"));
    QCOMPARE(file[8]->shortcut(), QKeySequence(QKeySequence::Quit));
    const QList<QAction*> tools = top[3]->menu()->actions();
    VerifyMnemonics(tools);
    QCOMPARE(tools.size(), 1);
    QCOMPARE(tools[0]->objectName(), QStringLiteral("ModifyBitSetting1"));
    QCOMPARE(Plain(tools[0]), QStringLiteral("Modify Bit Setting"));

    for (const FeatureRow& row : FeatureTable()) {
      QAbstractButton* control = Control(row);
      QCOMPARE(control->text(), QString::fromUtf8(row.caption));
      QVERIFY(!control->isChecked());
      if (row.kind == FeatureKind::Radio) {
        QVERIFY(qobject_cast<QRadioButton*>(control));
      } else {
        auto* box = qobject_cast<QCheckBox*>(control);
        QVERIFY(box);
        QVERIFY(!box->isTristate());
      }
      // Every control stands in its frame, the two once drawn over "Miscellaneous" too.
      auto* frame = qobject_cast<QGroupBox*>(control->parentWidget());
      QVERIFY2(frame, row.control);
      QCOMPARE(frame->title(), QString::fromUtf8(row.frame));
    }
  }

  // The frames stand in their columns in their order, each control under the one above it,
  // and the window's controls neither clip nor overlap, at the opening and the minimum size.
  void framesStandInColumnsAndNothingClips_data() {
    QTest::addColumn<bool>("minimum");
    QTest::newRow("opening size") << false;
    QTest::newRow("minimum size") << true;
  }
  void framesStandInColumnsAndNothingClips() {
    QFETCH(bool, minimum);
    features::FeatureEditor* editor = Editor();
    toolkit::ShowForm(*editor);  // the open dialog is cancelled
    if (minimum) ShrinkToMinimum(editor);
    VerifyLaidOut(editor);

    int column_left = -1;
    for (const auto& column : kColumns) {
      QVERIFY(column.size() > 0);
      const QRect first = FrameOf(column.front())->geometry();
      QVERIFY2(first.left() > column_left, column.front());
      column_left = first.right();
      int frame_bottom = -1;
      for (const char* caption : column) {
        const QRect frame = FrameOf(caption)->geometry();
        QCOMPARE(frame.left(), first.left());
        QCOMPARE(frame.width(), first.width());
        QVERIFY2(frame.top() > frame_bottom, caption);
        frame_bottom = frame.bottom();
        int control_bottom = -1;
        for (const FeatureRow* row : RowsOf(caption)) {
          const QRect control = Control(*row)->geometry();
          QVERIFY2(control.top() > control_bottom, row->control);
          control_bottom = control.bottom();
        }
      }
    }
  }

  // Tab goes down each column, frame by frame and control by control, then to the next.
  void tabFollowsTheColumns() {
    features::FeatureEditor* editor = Editor();
    toolkit::ShowForm(*editor);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QStringList expected;
    for (const auto& column : kColumns) {
      for (const char* caption : column) {
        for (const FeatureRow* row : RowsOf(caption)) {
          // A radio pair is one stop, the first button while neither is selected; the arrow
          // keys move inside it.
          if (std::string_view(row->control) == "RadioButton2") continue;
          expected << QString::fromUtf8(row->control);
        }
      }
    }
    Control(*RowsOf(kColumns[0][0]).front())->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus);
      visited << focus->objectName();
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
    QCOMPARE(QApplication::focusWidget()->objectName(), expected.front());  // round again
  }

  void showAsksForTheFileOnlyWhenHidden() {
    ShowWith(BoundBitsFile(true));
    toolkit::ShowForm(*Editor());  // visible already: only brought to the front
    QCOMPARE(fixture_->dialogs->asked.size(), std::size_t{1});
    QCOMPARE(fixture_->dialogs->asked[0].kind, QStringLiteral("open"));
    QCOMPARE(fixture_->dialogs->asked[0].title, QStringLiteral("Locate file 0032_0001.seem"));
    QCOMPARE(fixture_->dialogs->asked[0].text, QStringLiteral("0032_0001.seem"));

    // Closing only hides: the buffer and controls stay, and the next show asks again.
    Editor()->close();
    QVERIFY(!Editor()->isVisible());
    toolkit::ShowForm(*Editor());  // cancelled
    QCOMPARE(fixture_->dialogs->asked.size(), std::size_t{2});
    QCOMPARE(Data(), [] {
      Bytes data = BoundBitsFile(true);
      data.resize(1024, 0);
      return data;
    }());
    VerifyControlsShow(BoundBitsFile(true));
  }

  void readingShowsEveryControlAndLeavesTheBufferAsRead() {
    const Bytes all = BoundBitsFile(true);
    const Bytes none = BoundBitsFile(false);
    ShowWith(all, "all.seem");
    QCOMPARE(Slice(0, 122), all);
    QCOMPARE(Editor()->Document().Length(), 122u);
    VerifyControlsShow(all);
    QVERIFY(Find<QRadioButton>(Editor(), "RadioButton2")->isChecked());
    QVERIFY(!Find<QCheckBox>(Editor(), "CheckBox61")->isChecked());

    // A second file replaces every control's state, and setting them writes nothing.
    OpenAgain(none, "none.seem");
    QCOMPARE(Slice(0, 122), none);
    VerifyControlsShow(none);
    QVERIFY(Find<QRadioButton>(Editor(), "RadioButton1")->isChecked());
    QVERIFY(!Find<QRadioButton>(Editor(), "RadioButton2")->isChecked());
    QVERIFY(Find<QCheckBox>(Editor(), "CheckBox61")->isChecked());
    QCOMPARE(SaveAs("out.seem"), ToQByteArray(none));

    OpenAgain(all, "all.seem");
    QCOMPARE(Slice(0, 122), all);
    VerifyControlsShow(all);
    QVERIFY(fixture_->dialogs->Messages().empty());
  }

  void clickOnEachControlWritesExactlyItsBits_data() {
    QTest::addColumn<bool>("bound");
    QTest::newRow("every bound bit set") << true;
    QTest::newRow("no bound bit set") << false;
  }
  void clickOnEachControlWritesExactlyItsBits() {
    QFETCH(bool, bound);
    ShowWith(BoundBitsFile(bound));
    for (const FeatureRow& row : FeatureTable()) {
      const Bytes before = Data();
      const bool shown_bit = Bit(before, row.byte, row.bits.Shown());
      Bytes expected = before;
      // A click flips what the control shows and writes that into each of its bits; a radio
      // button already selected stays so and writes nothing.
      const bool already_selected = row.kind == FeatureKind::Radio && shown_bit == row.radio_value;
      if (!already_selected) {
        for (int bit : row.bits) {
          expected[row.byte] = static_cast<std::uint8_t>(
              shown_bit ? expected[row.byte] & ~(1u << bit) : expected[row.byte] | (1u << bit));
        }
      }
      const bool was_checked = Control(row)->isChecked();
      ClickIndicator(Control(row));
      QVERIFY2(Data() == expected, row.control);
      QCOMPARE(Control(row)->isChecked(), already_selected || !was_checked);
      QCOMPARE(Editor()->Document().Length(), 122u);
    }
  }

  void engineeringMenuShowsBitFourAndWritesFourFiveAndSeven() {
    Bytes file(122, 0);
    file[68] = 0x10;
    ShowWith(file);
    auto* box = Find<QCheckBox>(Editor(), "CheckBox45");
    QVERIFY(box->isChecked());
    QCOMPARE(Data()[68], 0x10);
    ClickIndicator(box);
    QCOMPARE(Data()[68], 0x00);
    ClickIndicator(box);
    QCOMPARE(Data()[68], 0xB0);

    file[68] = 0x6F;                      // bits 5 and 7 alone do not show
    fixture_->dialogs->answers = {true};  // discard the clicks
    OpenAgain(file, "other.seem");
    QVERIFY(!box->isChecked());
    ClickIndicator(box);
    QCOMPARE(Data()[68], 0xFF);
  }

  void invertedBoxIsCheckedWhileItsBitIsClear() {
    Bytes file(122, 0);
    file[65] = 0x04;
    ShowWith(file);
    auto* box = Find<QCheckBox>(Editor(), "CheckBox61");
    QVERIFY(!box->isChecked());
    ClickIndicator(box);
    QVERIFY(box->isChecked());
    QCOMPARE(Data()[65], 0x00);
    ClickIndicator(box);
    QCOMPARE(Data()[65], 0x04);
  }

  void radioPairSharesBitSixOfByte64() {
    Bytes file(122, 0);
    file[64] = 0x02;  // "Display GPRS Icon" shares the byte
    ShowWith(file);
    auto* phone = Find<QRadioButton>(Editor(), "RadioButton1");
    auto* sim = Find<QRadioButton>(Editor(), "RadioButton2");
    QVERIFY(phone->isChecked());
    ClickIndicator(phone);  // already selected
    QCOMPARE(Data()[64], 0x02);
    ClickIndicator(sim);
    QVERIFY(sim->isChecked());
    QVERIFY(!phone->isChecked());
    QCOMPARE(Data()[64], 0x42);
    ClickIndicator(sim);
    QCOMPARE(Data()[64], 0x42);
    ClickIndicator(phone);
    QCOMPARE(Data()[64], 0x02);
  }

  void savedFileDiffersFromTheInputInExactlyTheClickedBits() {
    Bytes file(122);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 37 + 11);
    ShowWith(file);
    ClickIndicator(Find<QCheckBox>(Editor(), "CheckBox12"));  // bit 7 of byte 13
    ClickIndicator(Find<QCheckBox>(Editor(), "CheckBox58"));  // bit 6 of byte 121
    QCOMPARE(fixture_->dialogs->asked.size(), std::size_t{1});
    const QByteArray saved = SaveAs("out.seem");
    QCOMPARE(fixture_->dialogs->asked.back().kind, QStringLiteral("save"));
    QCOMPARE(fixture_->dialogs->asked.back().title,
             QStringLiteral("Location to save 0032_0001.seem"));
    QCOMPARE(fixture_->dialogs->asked.back().text, QStringLiteral("0032_0001.seem"));
    Bytes expected = file;
    expected[13] ^= 0x80;
    expected[121] ^= 0x40;
    QCOMPARE(saved, ToQByteArray(expected));
  }

  void shortFileIsSavedAtItsOwnLengthWhateverItsTailHolds() {
    ShowWith(Bytes(200, 0xFF), "long.seem");
    const Bytes short_file = Hex("01 02 03 04 05 06 07 08 09 0A");
    OpenAgain(short_file, "short.seem");
    QCOMPARE(Editor()->Document().Length(), 10u);
    // Boxes beyond the end show what the longer file left there, and cannot be changed: a
    // change there would never reach the saved file.
    auto* sms_subject = Find<QCheckBox>(Editor(), "CheckBox58");
    QVERIFY(sms_subject->isChecked());
    QVERIFY(!sms_subject->isEnabled());
    QCOMPARE(sms_subject->toolTip(), QStringLiteral("beyond the end of this 10-byte file"));
    QVERIFY(Find<QCheckBox>(Editor(), "CheckBox1")->isEnabled());  // byte 0
    ClickIndicator(sms_subject);
    QCOMPARE(Data()[121], 0xFF);
    QCOMPARE(Data()[199], 0xFF);
    QCOMPARE(SaveAs("out.seem"), ToQByteArray(short_file));

    // An empty file leaves every byte, and so every control, as it was.
    OpenAgain({}, "empty.seem");
    QCOMPARE(Editor()->Document().Length(), 0u);
    QVERIFY(Find<QCheckBox>(Editor(), "CheckBox1")->isChecked());  // bit 0 of byte 0 (0x01)
    QVERIFY(sms_subject->isChecked());
    QVERIFY(!Find<QCheckBox>(Editor(), "CheckBox1")->isEnabled());
    QCOMPARE(SaveAs("empty_out.seem"), QByteArray());
  }

  void saveIsEnabledByTheFirstFileRead() {
    QAction* save = Find<QAction>(Editor(), "Saveseemfile1");
    toolkit::ShowForm(*Editor());  // cancelled
    QVERIFY(!save->isEnabled());
    QCOMPARE(Data(), Bytes(1024, 0));
    QVERIFY(fixture_->dialogs->Messages().empty());

    // ModifyBitSetting and About work before any file was read.
    Trigger(Editor(), "ModifyBitSetting1");
    QVERIFY(fixture_->forms->Form6->isVisible());
    Trigger(Editor(), "About1");
    QVERIFY(fixture_->forms->Form4->isVisible());

    // A failed read leaves nothing to save: an empty buffer is never written over a file.
    fixture_->dialogs->paths.push_back(folder_->Path("missing.seem"));
    Trigger(Editor(), "Openseemfile1");
    QVERIFY(!save->isEnabled());
    QCOMPARE(fixture_->dialogs->Messages().size(), std::size_t{1});

    OpenAgain(Hex("01 02"), "short.seem");
    QVERIFY(save->isEnabled());
    QCOMPARE(SaveAs("out.seem"), ToQByteArray(Hex("01 02")));
  }

  void failedReadIsReportedAndChangesNothing() {
    ShowWith(BoundBitsFile(true), "good.seem");
    const Bytes before = Data();
    fixture_->dialogs->asked.clear();

    folder_->Write("big.seem", QByteArray(1025, '\x00'));
    QDir().mkdir(folder_->Path("folder.seem"));
    for (const char* name : {"missing.seem", "big.seem", "folder.seem"}) {
      fixture_->dialogs->paths.push_back(folder_->Path(name));
      Trigger(Editor(), "Openseemfile1");
    }
    const auto messages = fixture_->dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{3});
    for (std::size_t i = 0; i < messages.size(); ++i) {
      QCOMPARE(messages[i].title, QStringLiteral("Ferrowyn by Brannock"));
      QCOMPARE(messages[i].icon, MessageIcon::Error);
    }
    QVERIFY(messages[0].text.contains(folder_->Path("missing.seem")));
    QVERIFY(messages[1].text.contains(QStringLiteral("1025 bytes")));
    QVERIFY(messages[2].text.contains(QStringLiteral("folder")));
    QCOMPARE(Data(), before);
    QCOMPARE(Editor()->Document().Length(), 122u);
    VerifyControlsShow(BoundBitsFile(true));
  }

  void cancelledOrFailedSaveWritesNothing() {
    ShowWith(BoundBitsFile(true), "in.seem");
    Trigger(Editor(), "Saveseemfile1");  // cancelled
    QCOMPARE(folder_->Entries(), QStringList{"in.seem"});
    QVERIFY(fixture_->dialogs->Messages().empty());

    QDir().mkdir(folder_->Path("target"));
    fixture_->dialogs->paths.push_back(folder_->Path("target"));
    Trigger(Editor(), "Saveseemfile1");
    const auto messages = fixture_->dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].icon, MessageIcon::Error);
    QVERIFY(messages[0].text.startsWith(QStringLiteral("Could not save")));
    QCOMPARE(Editor()->Document().Length(), 122u);
  }
};

FERROWYN_TEST_MAIN(FeatureEditorTest)
#include "feature_editor_test.moc"
