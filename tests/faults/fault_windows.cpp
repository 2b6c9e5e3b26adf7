/*
 * Supplies the fault tests with valid input files, functions that work each editor through its
 * window, and two tables, one of writers and one of readers. A test takes a row by index, brings a
 * new session to a known state with the row's prepare or read function, then repeats the command
 * with a path where a fault is set up. Paths travel through the session's scripted dialogs, so
 * they must be queued before the action that asks for them. WindowState turns a window into text
 * lines, which the read tests compare before and after a fault.
 */
#include "tests/faults/fault_windows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTreeWidget>

#include <cstdint>
#include <string>

#include "app/main_window.h"
#include "toolkit/colour_box.h"
#include "editors/scheme_window.h"
#include "editors/category_window.h"
#include "editors/lcd_text_window.h"
#include "formats/seem_text.h"
#include "editors/startup_options_window.h"
#include "editors/feature_editor.h"
#include "formats/kinds.h"
#include "editors/gain_window.h"
#include "editors/menu_window.h"
#include "tests/formats/scheme_fixture.h"
#include "tests/formats/menu_files.h"

namespace faults {
namespace {

using testing_support::Click;
using testing_support::Find;
using testing_support::ToQByteArray;
using testing_support::Trigger;

// Bytes that differ from their neighbours, so a byte lost or moved shows in a comparison.
QByteArray Pattern(int size, int step) {
  QByteArray bytes(size, '\0');
  // Neighbours differ by step modulo 256, and an odd step repeats no value within 256 bytes. With
  // step 29 the bytes begin 11, 40, 69. The 512 bytes of the startup options file start over at
  // byte 256.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * step + 11) % 256);
  return bytes;
}

QByteArray FeatureFile() { return Pattern(122, 29); }

// The read tests expect a save after a refused file to give exactly these bytes back, so the bytes
// set by hand must hold values that survive a read and a save. The pattern alone would put 72 at
// byte 35 and 196 at byte 39.
QByteArray StartupOptionsFile() {
  QByteArray bytes = Pattern(512, 31);
  bytes[35] = 1;
  bytes[39] = 2;
  bytes[42] = 1;
  bytes[128] = 1;
  bytes[448] = 0;
  return bytes;
}

QByteArray GainFile() {
  QByteArray bytes = Pattern(100, 43);
  // One level for each field of the gain table, taken in the order of its description. A field
  // added there needs another level here. All five differ, so two exchanged rows show in a
  // comparison.
  const char levels[] = {2, 4, 6, 8, 3};
  std::size_t row = 0;
  for (const formats::Field& level : formats::GainTable().Description().fields) {
    bytes[static_cast<int>(level.offset)] = levels[row++];
  }
  return bytes;
}

QByteArray MenuFile() {
  return ToQByteArray(menu_testing::MenuFileBytes(
      {{255, "Messages"}, {0, "Inbox"}, {255, "Settings"}, {2, "Ring Tones"}}));
}

QByteArray SchemeFile() {
  const colours::SchemeImage image = colours_testing::DistinctFixture();
  // QByteArray copies the bytes, so the result does not depend on the local image.
  return QByteArray(reinterpret_cast<const char*>(image.data()),
                    static_cast<qsizetype>(image.size()));
}

QByteArray LcdTextFile() {
  return ToQByteArray(display::EncodeSeemText("Outer", display::kLcdTextRecord));
}

void ClickIndicator(QAbstractButton* button) {
  // Without a position QTest clicks the centre of the widget, which on a wide check box can lie
  // beyond its indicator and text, where a click toggles nothing. Six pixels from the left edge at
  // half height aims at the indicator.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Works by key events, so the field reports an edit as it does for a user; setText would not emit
// textEdited.
void ReplaceText(QLineEdit* edit, const QString& text) {
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// The paths for the coming file dialogs. A save over an existing file asks first; the user
// of the matrix always answers Replace, unless a test has prepared its own answers.
void Answer(Session& s, std::initializer_list<std::optional<QString>> answers) {
  // Replaces whatever an earlier command left in the queue. The answers below are filled only when
  // none are left, so a test that prepares even one keeps its own list.
  s.Dialogs().paths.assign(answers.begin(), answers.end());
  if (s.Dialogs().answers.empty()) s.Dialogs().answers = {true, true};
}

// An editor that reads when it is shown and from its open command afterwards.
void OpenWith(Session& s, toolkit::Window* form, const char* open_action, const QString& path) {
  // The path is queued first because showing the window already asks for it. In a read test the
  // good file therefore comes in by showing the window, and the bad one by the open command if the
  // window is still visible.
  Answer(s, {path});
  if (form->isVisible()) {
    Trigger(form, open_action);
  } else {
    toolkit::ShowForm(*form);
  }
}

void SaveWith(Session& s, QWidget* form, const char* save_action, const QString& target) {
  Answer(s, {target});
  Trigger(form, save_action);
}

void ReadFeatures(Session& s, const QString& path) {
  OpenWith(s, s.Forms().Form3, "Openseemfile1", path);
}
void ReadStartupOptions(Session& s, const QString& path) {
  OpenWith(s, s.Forms().Form8, "Openseemfile1", path);
}
void ReadGainTable(Session& s, const QString& path) {
  OpenWith(s, s.Forms().Form5, "OpenGainTable1", path);
}
void ReadMenu(Session& s, const QString& path) {
  OpenWith(s, s.Forms().Form9, "Openmmaucp1", path);
}
// Showing the scheme editor asks for nothing; its open command reads.
void ReadScheme(Session& s, const QString& path) {
  colours::ColourSchemeEditor* form = s.Forms().Form10;
  if (!form->isVisible()) toolkit::ShowForm(*form);
  Answer(s, {path});
  Trigger(form, "Opencolorscheme1");
}
// The outer display text reads its 0061_0001.seem each time it is shown from hidden.
void ReadLcdText(Session& s, const QString& path) {
  display::OuterDisplayTextWindow* form = s.Forms().Form2;
  // Hiding a window that is already hidden does nothing, so the first read and later ones take the
  // same route.
  form->hide();
  Answer(s, {path});
  toolkit::ShowForm(*form);
}

void SaveFeatures(Session& s, const QString& target) {
  SaveWith(s, s.Forms().Form3, "Saveseemfile1", target);
}
void SaveStartupOptions(Session& s, const QString& target) {
  SaveWith(s, s.Forms().Form8, "Saveseemfile1", target);
}
void SaveGainTable(Session& s, const QString& target) {
  SaveWith(s, s.Forms().Form5, "SaveGainTable1", target);
}
void SaveMenu(Session& s, const QString& target) {
  SaveWith(s, s.Forms().Form9, "Savemmaucp1", target);
}
void SaveScheme(Session& s, const QString& target) {
  Answer(s, {target});
  Click(s.Forms().Form10, "Button1");
}

// "Update": the 004a_0001.seem to patch, then the two records; nullopt cancels a dialog.
void UpdateLcdText(Session& s, std::optional<QString> options, std::optional<QString> first,
                   std::optional<QString> second) {
  // The order must match the order in which the dialogs appear. A cancelled dialog still uses up
  // its place: to reach the second record, two nullopt entries go before its path.
  Answer(s, {options, first, second});
  Click(s.Forms().Form2, "Button1");
}

// Leaves the two text fields with different texts and writes nothing; the three Form2 writers
// share this state and differ only in the dialog they answer.
void PrepareLcdText(Session& s) {
  ReadLcdText(s, s.inputs.Write(QStringLiteral("0061_0001.seem"), LcdTextFile()));
  ReplaceText(Find<QLineEdit>(s.Forms().Form2, "Edit2"), QStringLiteral("Hello"));
}

// Renders the first column depth first, with each item's children in brackets, so nesting shows as
// well as order. Messages with one child Inbox gives "Messages[Inbox[]]", while two siblings give
// "Messages[],Inbox[]". A parent without children gives an empty string.
QString TreeItems(QTreeWidgetItem* parent) {
  QStringList parts;
  for (int i = 0; i < parent->childCount(); ++i) {
    QTreeWidgetItem* item = parent->child(i);
    parts << item->text(0) + '[' + TreeItems(item) + ']';
  }
  return parts.join(',');
}

}  // namespace

// The pattern would put 162 at byte 39; it becomes 2, and the size stays 64.
QByteArray PatchTargetBytes() { return Pattern(64, 17).replace(kPatchOffset, 1, "\x02", 1); }

const std::vector<Writer>& Writers() {
  // Built once and never changed, so tests may keep pointers to its rows. After one prepare, run
  // is called several times: for the reference bytes, for the fault and for the check afterwards.
  // It must therefore work again on the same window and write the same bytes each time.
  static const std::vector<Writer> writers = {
      {"Form3 Save seem file", QStringLiteral("0032_0001.seem"), false,
       [](Session& s) {
         ReadFeatures(s, s.inputs.Write(QStringLiteral("0032_0001.seem"), FeatureFile()));
         // The control's name comes from the first field of the format description, so the click
         // follows a change made there.
         ClickIndicator(
             Find<QAbstractButton>(s.Forms().Form3,
                                   formats::FeatureBits().Description().fields[0].control.c_str()));
       },
       SaveFeatures},
      {"Form8 Save seem file", QStringLiteral("004a_0001.seem"), false,
       [](Session& s) {
         ReadStartupOptions(s,
                            s.inputs.Write(QStringLiteral("004a_0001.seem"), StartupOptionsFile()));
         ClickIndicator(Find<QAbstractButton>(s.Forms().Form8, "CheckBox3"));
       },
       SaveStartupOptions},
      {"Form5 Save Gain Table", QStringLiteral("gain_table.bin"), false,
       [](Session& s) {
         ReadGainTable(s, s.inputs.Write(QStringLiteral("gain_table.bin"), GainFile()));
         // An arrow key moves the slider by a single step, through the widget's own key handling.
         QTest::keyClick(Find<QSlider>(s.Forms().Form5, "TrackBar1"), Qt::Key_Right);
       },
       SaveGainTable},
      {"Form9 Save mma_ucp", QStringLiteral("mma_ucp"), false,
       [](Session& s) {
         ReadMenu(s, s.inputs.Write(QStringLiteral("mma_ucp"), MenuFile()));
         // Calls the window's method directly; no in-place editor is opened in the tree.
         s.Forms().Form9->EntryRenamed(1, QStringLiteral("Outbox"));
       },
       SaveMenu},
      {"Form10 Save color scheme", QStringLiteral("spcolor.sch"), false,
       [](Session& s) {
         ReadScheme(s, s.inputs.Write(QStringLiteral("spcolor.sch"), SchemeFile()));
         ReplaceText(Find<QLineEdit>(s.Forms().Form10, "Edit1"), QStringLiteral("Disk Faults"));
       },
       SaveScheme},
      {"Form1 Remove GPRS Text", QStringLiteral("01a8_0001.seem"), false,
       [](Session& s) { toolkit::ShowForm(*s.Forms().Form1); },
       [](Session& s, const QString& target) {
         Answer(s, {target});
         Click(s.Forms().Form1, "Button5");
       }},
      {"Form7 Create", QStringLiteral("0259_0005.seem"), false,
       [](Session& s) {
         toolkit::ShowForm(*s.Forms().Form7);
         ReplaceText(Find<QLineEdit>(s.Forms().Form7, "Edit1"), QStringLiteral("Friends"));
       },
       [](Session& s, const QString& target) {
         toolkit::ShowForm(*s.Forms().Form7);  // it hides itself after each create
         Answer(s, {target});
         Click(s.Forms().Form7, "Button1");
       }},
      {"Form2 0061_0001.seem record", QStringLiteral("0061_0001.seem"), false, PrepareLcdText,
       [](Session& s, const QString& target) {
         // Each Form2 row answers one dialog and cancels the other two, so a fault meets a single
         // write.
         UpdateLcdText(s, std::nullopt, target, std::nullopt);
       }},
      {"Form2 0062_0001.seem record", QStringLiteral("0062_0001.seem"), false, PrepareLcdText,
       [](Session& s, const QString& target) {
         UpdateLcdText(s, std::nullopt, std::nullopt, target);
       }},
      {"Form2 byte 39 of 004a_0001.seem", QStringLiteral("004a_0001.seem"), true, PrepareLcdText,
       [](Session& s, const QString& target) {
         UpdateLcdText(s, target, std::nullopt, std::nullopt);
       }},
  };
  return writers;
}

const std::vector<Reader>& Readers() {
  using R = ReadResult;
  // The tests call save without checking it for the EmptiesBuffer and CompletesFromNew results, so
  // a row with no save, like Form2, may use only Refused or ShowsEmptyText.
  static const std::vector<Reader> readers = {
      {"Form3", QStringLiteral("0032_0001.seem"), formats::kFeatureCapacity,
       R::EmptiesBuffer, R::Refused, false, FeatureFile(),
       [](Session& s) -> QWidget* { return s.Forms().Form3; }, ReadFeatures, SaveFeatures},
      {"Form8", QStringLiteral("004a_0001.seem"), formats::kStartupOptionsCapacity,
       R::EmptiesBuffer, R::Refused, false, StartupOptionsFile(),
       [](Session& s) -> QWidget* { return s.Forms().Form8; }, ReadStartupOptions,
       SaveStartupOptions},
      {"Form5", QStringLiteral("gain_table.bin"), formats::kGainCapacity, R::EmptiesBuffer, R::Refused,
       false, GainFile(), [](Session& s) -> QWidget* { return s.Forms().Form5; }, ReadGainTable,
       SaveGainTable},
      {"Form9", QStringLiteral("mma_ucp"), menu::kMenuCapacity, R::Refused, R::Refused, true,
       MenuFile(), [](Session& s) -> QWidget* { return s.Forms().Form9; }, ReadMenu, SaveMenu},
      {"Form10", QStringLiteral("spcolor.sch"), colours::kSchemeSize, R::CompletesFromNew,
       R::Refused, false, SchemeFile(), [](Session& s) -> QWidget* { return s.Forms().Form10; },
       ReadScheme, SaveScheme},
      {"Form2", QStringLiteral("0061_0001.seem"), display::kTextFileCapacity, R::ShowsEmptyText,
       R::Refused, false, LcdTextFile(), [](Session& s) -> QWidget* { return s.Forms().Form2; },
       ReadLcdText, nullptr},
  };
  return readers;
}

// Takes in hidden controls too, at any depth, in the order of the object tree. The wording matters
// outside this function: the read test finds the outer display's text by the prefix "Edit1 text ".
QStringList WindowState(QWidget* window, bool without_tree_items) {
  QStringList state;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    const QString name = w->objectName();
    // What the checks say about a file, in the bar or its list, is no state of the window's
    // controls.
    bool said = false;
    // The walk starts at the widget itself, so the bar is left out along with everything inside
    // it.
    for (const QWidget* p = w; p && !said; p = p->parentWidget()) {
      said = p->objectName() == QStringLiteral("ChecksBar");
    }
    if (said) continue;
    // Tested before the general classes, so a colour box is described by its colour whatever
    // widget it is built on.
    if (auto* box = qobject_cast<toolkit::ColourBox*>(w)) {
      state << name + " colour " + box->Selected().name();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      // Plain push buttons hold no state and add no line.
      if (button->isCheckable())
        state << name + QStringLiteral(" checked %1").arg(button->isChecked());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      // The tree's in-place editor and the like have no name; they show no state.
      if (!name.isEmpty()) state << name + " text " + edit->text();
    } else if (auto* slider = qobject_cast<QSlider*>(w)) {
      state << name + QStringLiteral(" value %1").arg(slider->value());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      state << name + " label " + label->text();
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      // The line stays even without its items, so the list keeps its length. For the menu editor,
      // the state noted after the good read has an empty tree, and it equals a later full
      // rendering only if the tree is really empty by then.
      state << name + " items " +
                   (without_tree_items ? QString() : TreeItems(tree->invisibleRootItem()));
    }
  }
  return state;
}

}  // namespace faults
