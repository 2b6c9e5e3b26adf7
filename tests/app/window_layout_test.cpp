#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "editors/category_window.h"
#include "editors/feature_editor.h"
#include "editors/gain_window.h"
#include "editors/lcd_text_window.h"
#include "editors/menu_window.h"
#include "editors/scheme_window.h"
#include "editors/startup_options_window.h"
#include "render/stand_ins.h"
#include "tests/support/gui_test.h"
#include "tests/support/layout_check.h"
#include "tests/support/test_files.h"
#include "toolkit/changes_panel.h"
#include "toolkit/checks_bar.h"
#include "toolkit/editor_window.h"
#include "toolkit/window.h"
#include "toolkit/window_registry.h"

using testing_support::AppFixture;
using testing_support::Find;
using testing_support::TestFolder;
using testing_support::Trigger;

namespace {

// What a screen reader says a control is called.
QString SpokenName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
}

QWidget* Shown(AppFixture& fixture, int index) {
  auto* window = dynamic_cast<toolkit::Window*>(toolkit::Windows().Windows().at(index));
  toolkit::ShowForm(*window);  // every open dialog is cancelled
  QCoreApplication::processEvents();
  fixture.dialogs->asked.clear();
  return window;
}

// The whole window, its frame included, lies on the screen's free area.
void VerifyOnScreen(QWidget* window) {
  const QRect area = window->screen()->availableGeometry();
  QVERIFY2(area.contains(window->frameGeometry()),
           qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 leaves %6x%7")
                          .arg(window->objectName())
                          .arg(window->frameGeometry().x())
                          .arg(window->frameGeometry().y())
                          .arg(window->frameGeometry().width())
                          .arg(window->frameGeometry().height())
                          .arg(area.width())
                          .arg(area.height())));
}

// Each editor with the sample file of its kind from tests/cli/golden/, which holds control
// codes in its names where the kind has names.
struct Sample {
  const char* form;
  const char* file;
  const char* open;  // its Open command; none where showing the window reads the file
  std::function<toolkit::EditorWindow*(const app::FormSet&)> editor;
};

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = {
      {"Form2", "0061_0001.seem", nullptr, [](const app::FormSet& f) { return f.Form2; }},
      {"Form3", "0032_0001.seem", "Openseemfile1", [](const app::FormSet& f) { return f.Form3; }},
      {"Form5", "gain_table.bin", "OpenGainTable1", [](const app::FormSet& f) { return f.Form5; }},
      {"Form8", "004a_0001.seem", "Openseemfile1", [](const app::FormSet& f) { return f.Form8; }},
      {"Form9", "mma_ucp", "Openmmaucp1", [](const app::FormSet& f) { return f.Form9; }},
      {"Form10", "spcolor.sch", "Opencolorscheme1", [](const app::FormSet& f) { return f.Form10; }},
  };
  return samples;
}

// Shows the editor and reads its sample file into it.
toolkit::EditorWindow* ShowSample(AppFixture& fixture, TestFolder& folder, const Sample& sample) {
  toolkit::EditorWindow* form = sample.editor(*fixture.forms);
  const QString file = QString::fromUtf8(sample.file);
  const QString path = folder.Write(
      file, testing_support::ReadFile(QFINDTESTDATA(QStringLiteral("../cli/golden/") + file)));
  if (sample.open) {
    toolkit::ShowForm(*form);
    fixture.dialogs->paths = {path};
    Trigger(form, sample.open);
  } else {
    fixture.dialogs->paths = {path};
    toolkit::ShowForm(*form);
  }
  QCoreApplication::processEvents();
  return form;
}

// The window, with its sample file read where it has one.
QWidget* ShownWithSample(AppFixture& fixture, TestFolder& folder, int index) {
  QWidget* window = Shown(fixture, index);
  for (const Sample& sample : Samples()) {
    if (window->objectName() == QLatin1String(sample.form)) {
      window = ShowSample(fixture, folder, sample);
    }
  }
  return window;
}

// Every text the window shows: no character in it shows as nothing or as an empty box.
void VerifyEveryByteVisible(QWidget* window) {
  QStringList texts;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) texts << edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* box = qobject_cast<QComboBox*>(w)) texts << box->currentText();
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      for (QTreeWidgetItemIterator it(tree); *it; ++it) texts << (*it)->text(0);
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
      for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    }
  }
  for (const QString& text : texts) {
    for (const QChar c : text) {
      QVERIFY2(!toolkit::NeedsStandIn(c.unicode()),
               qPrintable(QStringLiteral("U+%1 in \"%2\"").arg(c.unicode(), 4, 16).arg(text)));
    }
  }
}

// A control's value as a screen reader hears it, against the value the control holds.
void VerifyValueHeard(QWidget* control) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  QVERIFY(accessible);
  const QString name = control->objectName();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    QCOMPARE(accessible->text(QAccessible::Value), edit->text());
  } else if (auto* box = qobject_cast<QComboBox*>(control)) {
    QVERIFY2(!box->currentText().isEmpty(), qPrintable(name));
    QCOMPARE(accessible->text(QAccessible::Value), box->currentText());
  } else if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
    QVERIFY2(accessible->valueInterface(), qPrintable(name));
    QCOMPARE(accessible->valueInterface()->currentValue().toInt(), slider->value());
  } else if (auto* button = qobject_cast<QAbstractButton*>(control);
             button && button->isCheckable()) {
    QCOMPARE(static_cast<bool>(accessible->state().checked), button->isChecked());
  }
}

toolkit::ChangesPanel* PanelOf(QWidget* form) {
  return form->findChild<toolkit::ChangesPanel*>(QStringLiteral("ChangesPanel"));
}

// Whether the scheme's preview stands right of its rows, rather than below them.
bool PreviewBesideRows(QWidget* form) {
  const QWidget* preview = form->findChild<QWidget*>(QStringLiteral("PreviewPane"));
  const QWidget* first_row = form->findChild<QWidget*>(QStringLiteral("ColorBox1"));
  return preview->y() <= first_row->geometry().bottom();
}

// The room a window has on its screen, less its frame.
int RoomWidth(QWidget* window) {
  return window->screen()->availableGeometry().width() -
         (window->frameGeometry().width() - window->width());
}

}  // namespace

// Every window of the program, as start-up makes it, on the screen the test runs on (CTest runs
// it on a laptop's 1366x768, on 1920x1080, and on 2048x1280 and 2560x1440 at scale factor 2):
// the window and its frame on the screen, nothing clipped or overlapping at its opening size and
// at its smallest, every byte of the sample files visible, every control reachable with Tab
// named with its value heard, and the Changes panel making room beside the controls.
class WindowLayoutTest : public QObject {
  Q_OBJECT

  void WindowRows() {
    QTest::addColumn<int>("index");
    AppFixture fixture;
    const auto& windows = toolkit::Windows().Windows();
    for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
      QTest::newRow(windows[static_cast<std::size_t>(i)]->WindowName().c_str()) << i;
    }
  }

  void SampleRows() {
    QTest::addColumn<int>("sample");
    for (int i = 0; i < static_cast<int>(Samples().size()); ++i) {
      QTest::newRow(Samples()[static_cast<std::size_t>(i)].form) << i;
    }
  }

 private slots:
  void nothingClipsAtOpeningOrSmallestSize_data() { WindowRows(); }
  void nothingClipsAtOpeningOrSmallestSize() {
    QFETCH(int, index);
    AppFixture fixture;
    QWidget* window = Shown(fixture, index);
    VerifyOnScreen(window);
    testing_support::VerifyLaidOut(window);
    window->resize(1, 1);  // held at its smallest
    QCoreApplication::processEvents();
    QCOMPARE(window->size(), window->minimumSize());
    VerifyOnScreen(window);
    testing_support::VerifyLaidOut(window);
  }

  // The names read from the sample files hold control codes: no window shows an empty box or
  // nothing for them.
  void samplesShowEveryByte_data() { SampleRows(); }
  void samplesShowEveryByte() {
    QFETCH(int, sample);
    AppFixture fixture;
    TestFolder folder;
    toolkit::EditorWindow* form = ShowSample(fixture, folder, Samples()[sample]);
    QVERIFY(fixture.dialogs->Messages().empty());
    VerifyOnScreen(form);
    testing_support::VerifyLaidOut(form);
    VerifyEveryByteVisible(form);
  }

  void everyControlReachedWithTabHasANameAndItsValue_data() { WindowRows(); }
  void everyControlReachedWithTabHasANameAndItsValue() {
    QFETCH(int, index);
    AppFixture fixture;
    TestFolder folder;
    QWidget* window = ShownWithSample(fixture, folder, index);
    QWidget* first = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
        first = w;
        break;
      }
    }
    if (!first) {
      QCOMPARE(window->objectName(), QStringLiteral("Form4"));  // About: nothing to change
      return;
    }
    first->setFocus(Qt::OtherFocusReason);
    QWidget* current = first;
    int steps = 0;
    do {
      if (current->isVisibleTo(window) && (current->focusPolicy() & Qt::TabFocus)) {
        QVERIFY2(!SpokenName(current).isEmpty(),
                 qPrintable(QStringLiteral("no name: %1").arg(current->objectName())));
        VerifyValueHeard(current);
        if (QTest::currentTestFailed()) return;
        // A field that cannot be changed is read where it stands, not stopped at with Tab.
        if (auto* edit = qobject_cast<QLineEdit*>(current)) QVERIFY(!edit->isReadOnly());
        if (auto* text = qobject_cast<QPlainTextEdit*>(current)) QVERIFY(!text->isReadOnly());
      }
      current = current->nextInFocusChain();
      QVERIFY(++steps < 2000);
    } while (current != first);
  }

  // A screen reader announces the main window and the editors as frames, the small windows
  // that ask one thing as dialogs, each by its title.
  void windowsAreAnnouncedAsFramesOrDialogs() {
    AppFixture fixture;
    const QStringList dialogs{"Form4", "Form6", "Form7"};
    for (toolkit::ManagedWindow* managed : toolkit::Windows().Windows()) {
      auto* window = dynamic_cast<toolkit::Window*>(managed);
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
      QVERIFY(accessible);
      QCOMPARE(accessible->role(),
               dialogs.contains(window->objectName()) ? QAccessible::Dialog : QAccessible::Window);
      QCOMPARE(accessible->text(QAccessible::Name), window->windowTitle());
    }
  }

  // As a window opens, its first control has the focus, drawn as after a Tab.
  void focusShowsWhenAWindowOpens_data() { WindowRows(); }
  void focusShowsWhenAWindowOpens() {
    QFETCH(int, index);
    AppFixture fixture;
    QWidget* window = Shown(fixture, index);
    QWidget* first = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
      if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()) {
        first = w;
        break;
      }
    }
    if (!first) return;  // About shows text only
    QCOMPARE(window->focusWidget(), first);
    QVERIFY(window->testAttribute(Qt::WA_KeyboardFocusChange));
  }

  // View > Changes widens the window by the panel where the screen has room, and keeps the
  // editor's controls at their own width; hidden again, the window gives the room back.
  void changesPanelMakesRoom_data() { SampleRows(); }
  void changesPanelMakesRoom() {
    QFETCH(int, sample);
    if (!Samples()[sample].open) QSKIP("this window has no View menu");
    AppFixture fixture;
    TestFolder folder;
    toolkit::EditorWindow* form = ShowSample(fixture, folder, Samples()[sample]);
    auto* scroll = Find<QScrollArea>(form, qPrintable(form->objectName() + "Scroll"));
    auto* splitter = Find<QSplitter>(form, qPrintable(form->objectName() + "Splitter"));
    toolkit::ChangesPanel* panel = PanelOf(form);
    const int before = form->width();
    const int controls = scroll->widget()->minimumSizeHint().width();
    const int wanted = panel->sizeHint().width() + splitter->handleWidth();

    Trigger(form, "ShowChanges");
    QCoreApplication::processEvents();
    QVERIFY(panel->isVisible());
    VerifyOnScreen(form);
    testing_support::VerifyLaidOut(form);
    const int room = RoomWidth(form);
    QCOMPARE(form->width(), std::min(before + wanted, std::max(room, before)));
    QVERIFY(panel->width() >= panel->minimumSizeHint().width());
    if (room >= controls + panel->minimumSizeHint().width() + splitter->handleWidth()) {
      // The controls keep their width; nothing of them is scrolled out of sight sideways.
      QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    }
    if (room >= before + wanted) {
      // All sixteen bytes of a row are in view.
      QCOMPARE(panel->width(), panel->sizeHint().width());
      auto* bytes = Find<QTableView>(form, "ChangedBytes");
      Find<QTabWidget>(form, "ChangesTabs")->setCurrentWidget(bytes);
      QCoreApplication::processEvents();
      QVERIFY(bytes->isVisible());
      QVERIFY(bytes->columnViewportPosition(15) + bytes->columnWidth(15) <=
              bytes->viewport()->width());
    }

    Trigger(form, "ShowChanges");
    QCoreApplication::processEvents();
    QVERIFY(!panel->isVisible());
    QCOMPARE(form->width(), before);
    VerifyOnScreen(form);
  }

  // The panel's width, dragged by the user, is kept for the window: shown again, or in the
  // next session, it comes back as left.
  void changesPanelWidthIsKept() {
    int dragged = 0;
    bool fits = false;
    {
      AppFixture fixture;
      gain::GainTableEditor* form = fixture.forms->Form5;
      toolkit::ShowForm(*form);
      Trigger(form, "ShowChanges");
      QCoreApplication::processEvents();
      auto* splitter = Find<QSplitter>(form, "Form5Splitter");
      QSplitterHandle* handle = splitter->handle(1);
      const int start = PanelOf(form)->width();
      // Narrower where the panel can give 30 pixels, else wider; a drag into the controls is
      // given back, as the controls keep their width.
      const bool narrower = start - PanelOf(form)->minimumSizeHint().width() >= 30;
      const int spare = splitter->sizes().at(0) - form->Client()->minimumSizeHint().width();
      const QPoint middle = handle->rect().center();
      const QPoint to = middle + QPoint(narrower ? 30 : -30, 0);
      QTest::mousePress(handle, Qt::LeftButton, {}, middle);
      QTest::mouseMove(handle, to);
      QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
      QCoreApplication::processEvents();
      dragged = PanelOf(form)->width();
      if (narrower) {
        QVERIFY(dragged < start);
      } else if (spare >= 30) {
        QVERIFY(dragged > start);
      }
      QVERIFY(splitter->sizes().at(0) >= form->Client()->minimumSizeHint().width() ||
              dragged == PanelOf(form)->minimumSizeHint().width());
      Trigger(form, "ShowChanges");
      Trigger(form, "ShowChanges");
      QCoreApplication::processEvents();
      // On a screen too small for both, the controls keep their width and the panel gives way.
      fits = RoomWidth(form) >=
             form->Client()->minimumSizeHint().width() + splitter->handleWidth() + dragged;
      if (fits) QCOMPARE(PanelOf(form)->width(), dragged);
    }
    testing_support::ScopedScriptedDialogs dialogs;  // the same settings: no fixture clears them
    app::FormSet forms;
    toolkit::ShowForm(*forms.Form5);
    Trigger(forms.Form5, "ShowChanges");
    QCoreApplication::processEvents();
    if (fits) QCOMPARE(PanelOf(forms.Form5)->width(), dragged);
    QCOMPARE(forms.Form5->LayoutPreference(QStringLiteral("SidePanelWidth")).toInt(), dragged);
  }

  // The colour scheme editor's three columns of rows and its preview fit a laptop's screen
  // side by side; on a narrower one the preview folds away.
  void schemeEditorFitsWithoutSidewaysScroll() {
    AppFixture fixture;
    colours::ColourSchemeEditor* form = fixture.forms->Form10;
    toolkit::ShowForm(*form);
    QCoreApplication::processEvents();
    auto* scroll = Find<QScrollArea>(form, "Form10Scroll");
    auto* preview = Find<QWidget>(form, "PreviewPane");
    QVERIFY(preview->isVisible());
    if (form->screen()->availableGeometry().width() >= 1366) {
      QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
      QVERIFY(scroll->viewport()->rect().contains(
          QRect(preview->mapTo(scroll->viewport(), QPoint(0, 0)), preview->size())));
    }
    const int smallest = scroll->widget()->minimumSizeHint().width();
    // Beside the rows, the folded preview gives its column back; below them, it widened nothing.
    const bool beside = PreviewBesideRows(form);
    Trigger(form, "ShowPreview");
    QVERIFY(!preview->isVisible());
    QVERIFY(scroll->widget()->minimumSizeHint().width() <=
            (beside ? smallest - preview->width() : smallest));
    QCOMPARE(form->minimumWidth(), std::min(form->minimumSizeHint().width(), RoomWidth(form)));
    testing_support::VerifyLaidOut(form);
    Trigger(form, "ShowPreview");
    QVERIFY(preview->isVisible());
    testing_support::VerifyLaidOut(form);
  }

  // The scheme's preview is never cut: beside the rows where the window leaves it room, below
  // them where it does not (a small screen, scale factor 2, the Changes panel open), and on a
  // laptop's screen beside the rows and the panel alike.
  void schemePreviewStaysWhole() {
    AppFixture fixture;
    colours::ColourSchemeEditor* form = fixture.forms->Form10;
    toolkit::ShowForm(*form);
    auto* scroll = Find<QScrollArea>(form, "Form10Scroll");
    auto* preview = Find<QWidget>(form, "PreviewPane");
    const bool laptop_or_larger = RoomWidth(form) >= 1366 - 10;
    for (const bool panel : {false, true}) {
      if (panel) Trigger(form, "ShowChanges");
      QCoreApplication::processEvents();
      const QString where = panel ? QStringLiteral("with the panel") : QStringLiteral("alone");
      QVERIFY(preview->isVisible());
      VerifyOnScreen(form);
      testing_support::VerifyLaidOut(form);
      // Nothing scrolls sideways where the rows themselves fit, and all of the preview's width
      // lies in view.
      if (scroll->widget()->minimumSizeHint().width() <= scroll->viewport()->width()) {
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
      }
      const QRect shown(preview->mapTo(scroll->viewport(), QPoint(0, 0)), preview->size());
      QVERIFY2(shown.left() >= 0 && shown.right() < scroll->viewport()->width(),
               qPrintable(QStringLiteral("%1: preview at %2..%3 in %4")
                              .arg(where)
                              .arg(shown.left())
                              .arg(shown.right())
                              .arg(scroll->viewport()->width())));
      // Beside the rows or below them, never over them.
      const QRect last_row = Find<QWidget>(form, "ColorBox49")->geometry();
      const QRect widest_row = Find<QWidget>(form, "ColorBox33")->geometry();
      const QRect at = preview->geometry();
      QVERIFY2(
          PreviewBesideRows(form) ? at.left() > widest_row.right() : at.top() > last_row.bottom(),
          qPrintable(where));
      if (laptop_or_larger && !panel) QVERIFY2(PreviewBesideRows(form), qPrintable(where));
    }
  }

  // The Changes panel says when nothing has changed, to the eye and to a screen reader. Each
  // byte tells a screen reader where it is and what it holds, and what it was when changed. A
  // panel without room for sixteen bytes to a row shows fewer, all of them in view.
  void changesPanelSpeaks() {
    AppFixture fixture;
    TestFolder folder;
    toolkit::EditorWindow* form = ShowSample(fixture, folder, Samples()[2]);  // gain_table.bin
    Trigger(form, "ShowChanges");
    QCoreApplication::processEvents();
    toolkit::ChangesPanel* panel = PanelOf(form);
    QListWidget* list = panel->List();
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->accessibleDescription(), toolkit::ChangesPanel::NoChangesText());
    QCOMPARE(toolkit::ChangesPanel::NoChangesText(),
             QStringLiteral("No changes since the file was read"));

    auto* slider = form->findChild<QSlider*>();
    slider->setValue(slider->value() == slider->minimum() ? slider->maximum() : slider->minimum());
    QCoreApplication::processEvents();
    QVERIFY(list->count() > 0);
    QVERIFY(list->accessibleDescription().isEmpty());

    toolkit::HexModel* hex = panel->Hex();
    const auto cell = [&](std::size_t offset) {
      const int per_row = hex->BytesPerRow();
      return hex->index(static_cast<int>(offset) / per_row, static_cast<int>(offset) % per_row);
    };
    const auto hex_text = [](int value, int digits) {
      return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
    };
    int changed = 0;
    for (std::size_t offset = 0; offset < 64; ++offset) {
      const QModelIndex index = cell(offset);
      const QString value = index.data(Qt::DisplayRole).toString();
      QCOMPARE(index.data(Qt::AccessibleTextRole).toString(),
               QStringLiteral("0x%1: %2").arg(hex_text(static_cast<int>(offset), 2), value));
      const QString description = index.data(Qt::AccessibleDescriptionRole).toString();
      if (hex->IsChanged(offset)) {
        ++changed;
        QVERIFY2(description.startsWith(QStringLiteral("changed, was ")), qPrintable(description));
      } else {
        QVERIFY(description.isEmpty());
      }
    }
    QVERIFY(changed > 0);

    // Narrowed by the user, the panel shows fewer bytes to a row, all of them in view.
    auto* splitter = Find<QSplitter>(form, qPrintable(form->objectName() + "Splitter"));
    auto* bytes = Find<QTableView>(form, "ChangedBytes");
    Find<QTabWidget>(form, "ChangesTabs")->setCurrentWidget(bytes);
    const int total = splitter->sizes().at(0) + splitter->sizes().at(1);
    splitter->setSizes(
        {total - panel->minimumSizeHint().width(), panel->minimumSizeHint().width()});
    QCoreApplication::processEvents();
    const int per_row = hex->BytesPerRow();
    QVERIFY(per_row >= 4);
    if (panel->width() < panel->sizeHint().width()) QVERIFY(per_row < 16);
    QCOMPARE(hex->columnCount(), per_row);
    QVERIFY(bytes->columnViewportPosition(per_row - 1) + bytes->columnWidth(per_row - 1) <=
            bytes->viewport()->width());
    QCOMPARE(cell(20).data(Qt::AccessibleTextRole).toString().left(6), QStringLiteral("0x14: "));
  }

  // The bit dialog, the category window and About are dialogs: to the window manager (no
  // minimise or maximise button, whatever the window asks for) and in their buttons, which
  // stand in a button box in the platform's order.
  void dialogsAreDialogs() {
    AppFixture fixture;
    const QStringList dialogs{"Form4", "Form6", "Form7"};
    int found = 0;
    for (int i = 0; i < static_cast<int>(toolkit::Windows().Windows().size()); ++i) {
      auto* window =
          dynamic_cast<QWidget*>(toolkit::Windows().Windows()[static_cast<std::size_t>(i)]);
      if (!dialogs.contains(window->objectName())) continue;
      ++found;
      Shown(fixture, i);
      const Qt::WindowFlags flags = window->windowFlags();
      QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
      QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
      QVERIFY2(window->findChild<QDialogButtonBox*>(), qPrintable(window->objectName()));
      // Nothing to show in more room: it keeps its size.
      QCOMPARE(window->minimumSize(), window->maximumSize());
      VerifyOnScreen(window);
    }
    QCOMPARE(found, dialogs.size());
  }

  // A window opens at the size its content needs, up to the screen: no empty band below the
  // controls (the outer display window), no tree taller than its rows (the menu editor).
  void windowsOpenAtTheSizeOfTheirContent_data() { WindowRows(); }
  void windowsOpenAtTheSizeOfTheirContent() {
    QFETCH(int, index);
    AppFixture fixture;
    TestFolder folder;
    QWidget* window = ShownWithSample(fixture, folder, index);
    auto* scroll = window->findChild<QScrollArea*>(window->objectName() + "Scroll");
    if (!scroll) return;
    // What wraps is as tall as it is at the width it has.
    QWidget* client = scroll->widget();
    const int content = client->hasHeightForWidth()
                            ? client->heightForWidth(scroll->viewport()->width())
                            : client->sizeHint().height();
    const int spare = scroll->viewport()->height() - content;
    QVERIFY2(spare <= window->fontMetrics().height() * 2,
             qPrintable(QStringLiteral("%1: %2 pixels below content %3 high")
                            .arg(window->objectName())
                            .arg(spare)
                            .arg(content)));
    if (auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("TreeView1"))) {
      // The entries read and a couple of rows to spare, not the screen's height.
      const int rows = std::max(8, tree->topLevelItemCount() + 2);
      QVERIFY(tree->height() <= (rows + 2) * tree->sizeHintForRow(0) + 2 * tree->frameWidth());
    }
  }

  // Ctrl+W and Escape close (hide) a window; Escape leaves the main window open. Open and
  // Save carry the standard keys, every File menu ends with Close and Quit, and Quit works
  // from every window.
  void standardKeys() {
    AppFixture fixture;
    QWidget* main = Shown(fixture, 0);
    QTest::keyClick(main, Qt::Key_Escape);
    QVERIFY(main->isVisible());
    QAction* quit = testing_support::Find<QAction>(main, "Quit1");
    QCOMPARE(quit->shortcut(), QKeySequence(QKeySequence::Quit));
    QCOMPARE(quit->shortcutContext(), Qt::ApplicationShortcut);

    for (int index : {2, 4, 7, 8, 9}) {  // Form3, 5, 8, 9 and 10: the editors with a File menu
      QWidget* window = Shown(fixture, index);
      bool has_open = false;
      for (QAction* action : window->findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence(QKeySequence::Open)) has_open = true;
      }
      QVERIFY2(has_open, qPrintable(window->objectName()));
      const QList<QAction*> file = Find<QMenu>(window, "File1")->actions();
      QVERIFY(file.size() >= 2);
      QCOMPARE(file.at(file.size() - 2)->objectName(), QStringLiteral("CloseWindow"));
      QCOMPARE(file.at(file.size() - 2)->shortcut(), QKeySequence(QKeySequence::Close));
      QCOMPARE(file.at(file.size() - 1), quit);
      QTest::keyClick(window, Qt::Key_Escape);
      QVERIFY(!window->isVisible());
    }

    QWidget* about = Shown(fixture, 3);
    QAction* close = testing_support::Find<QAction>(about, "CloseWindow");
    QCOMPARE(close->shortcut(), QKeySequence(QKeySequence::Close));
    close->trigger();
    QVERIFY(!about->isVisible());
  }

  // After a read, the feature editor shows its frames whole: nothing scrolls sideways, and on a
  // screen wide enough for its frames in four columns (a laptop's included), nothing scrolls
  // down either, though the checks bar took some of its height.
  void featureEditorShowsItsFramesAfterARead() {
    AppFixture fixture;
    TestFolder folder;
    toolkit::EditorWindow* form = ShowSample(fixture, folder, Samples()[1]);  // 0032_0001.seem
    QCoreApplication::processEvents();
    QVERIFY(form->Checks()->isVisible());
    VerifyOnScreen(form);
    testing_support::VerifyLaidOut(form);
    auto* scroll = Find<QScrollArea>(form, "Form3Scroll");
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    if (RoomWidth(form) >= form->Client()->minimumSizeHint().width() + bar) {
      QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    }
    if (RoomWidth(form) >= 1280) {
      QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
      for (QWidget* frame : form->findChildren<QGroupBox*>()) {
        QVERIFY(scroll->viewport()->rect().contains(
            QRect(frame->mapTo(scroll->viewport(), QPoint(0, 0)), frame->size())));
      }
    }
  }

  // The colour scheme editor's Changes panel gives way to the rows (no sideways scroll where
  // the screen holds the rows beside the panel's smallest width), and closed, it gives the
  // window's width and height back, with no scroll bar where there was none.
  void schemePanelGivesItsRoomBack() {
    AppFixture fixture;
    TestFolder folder;
    toolkit::EditorWindow* form = ShowSample(fixture, folder, Samples()[5]);  // spcolor.sch
    QCoreApplication::processEvents();
    auto* scroll = Find<QScrollArea>(form, "Form10Scroll");
    auto* splitter = Find<QSplitter>(form, "Form10Splitter");
    const QSize before = form->size();
    const bool scrolled_down = scroll->verticalScrollBar()->maximum() > 0;
    Trigger(form, "ShowChanges");
    QCoreApplication::processEvents();
    VerifyOnScreen(form);
    testing_support::VerifyLaidOut(form);
    toolkit::ChangesPanel* panel = PanelOf(form);
    if (RoomWidth(form) >= form->Client()->minimumSizeHint().width() + splitter->handleWidth() +
                               panel->minimumSizeHint().width() +
                               scroll->verticalScrollBar()->sizeHint().width()) {
      QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    }
    Trigger(form, "ShowChanges");
    QCoreApplication::processEvents();
    QCOMPARE(form->size(), before);
    if (!scrolled_down) QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    if (RoomWidth(form) >= form->Client()->minimumSizeHint().width() +
                               scroll->verticalScrollBar()->sizeHint().width()) {
      QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    }
  }

  // The window grows by the checks bar as it appears and gives the height back as it goes.
  void windowShrinksBackWhenTheChecksGo() {
    AppFixture fixture;
    TestFolder folder;
    gain::GainTableEditor* form = fixture.forms->Form5;
    fixture.dialogs->paths = {folder.Write("gain_table.bin", testing_support::GainTableFile(3, 5))};
    toolkit::ShowForm(*form);
    QCoreApplication::processEvents();
    QVERIFY(!form->Checks()->isVisible());
    const int without = form->height();
    QDir().mkpath(folder.Path("loud"));
    fixture.dialogs->paths = {
        folder.Write("loud/gain_table.bin", testing_support::GainTableFile(3, 12))};
    Trigger(form, "OpenGainTable1");
    QCoreApplication::processEvents();
    QVERIFY(form->Checks()->isVisible());
    QVERIFY(form->height() > without);
    testing_support::VerifyLaidOut(form);
    auto* loud = Find<QSlider>(form, "TrackBar3");
    loud->setFocus();
    QTest::keyClick(loud, Qt::Key_Left);  // shown as 8, one step down: no finding
    QCoreApplication::processEvents();
    QVERIFY(!form->Checks()->isVisible());
    QCOMPARE(form->height(), without);
  }

  // A window is as wide as its title, the file's name included, where the screen has room.
  void windowsAreAsWideAsTheirTitles() {
    AppFixture fixture;
    TestFolder folder;
    menu::MenuEditor* form = fixture.forms->Form9;
    fixture.dialogs->paths = {
        folder.Write("mma_ucp of the phone before the update of the network settings.bin",
                     testing_support::ReadFile(QFINDTESTDATA("../cli/golden/mma_ucp")))};
    toolkit::ShowForm(*form);
    QCoreApplication::processEvents();
    const int title = form->fontMetrics().horizontalAdvance(form->windowTitle().remove("[*]"));
    QVERIFY2(form->width() >= std::min(title, RoomWidth(form)),
             qPrintable(QStringLiteral("%1 for a title of %2").arg(form->width()).arg(title)));
    VerifyOnScreen(form);
  }

  // A window keeps the place it was left at and the size the user gave it, for the next
  // session; one the user did not size opens at its content's size.
  void placeAndSizeAreKept() {
    QPoint place;
    QSize size;
    QSize content;
    {
      AppFixture fixture;
      gain::GainTableEditor* form = fixture.forms->Form5;
      toolkit::ShowForm(*form);
      QCoreApplication::processEvents();
      content = form->size();
      const QRect area = form->screen()->availableGeometry();
      size = QSize(std::min(content.width() + 40, area.width() - 20),
                   std::min(content.height() + 30, area.height() - 40));
      form->resize(size);  // as the user drags the window's edge
      form->move(area.topLeft() + QPoint(5, 5));
      QCoreApplication::processEvents();
      size = form->size();
      place = form->pos();
      form->close();
      // The menu editor, shown and closed, keeps only its place.
      toolkit::ShowForm(*fixture.forms->Form9);
      fixture.forms->Form9->close();
    }
    testing_support::ScopedScriptedDialogs dialogs;  // the same settings: no fixture clears them
    app::FormSet forms;
    toolkit::ShowForm(*forms.Form5);
    QCoreApplication::processEvents();
    QCOMPARE(forms.Form5->pos(), place);
    QCOMPARE(forms.Form5->size(), size);
    VerifyOnScreen(forms.Form5);
    QVERIFY(!forms.Form9->UserSize());
  }

  // Many findings open in a list no taller than about a third of the window, on every screen,
  // every finding whole and the window on the screen.
  void findingsListTakesAThirdAtMost() {
    AppFixture fixture;
    TestFolder folder;
    menu::MenuEditor* form = fixture.forms->Form9;
    fixture.dialogs->paths = {folder.Write(
        "spcolor.sch", testing_support::ReadFile(QFINDTESTDATA("../cli/golden/spcolor.sch")))};
    toolkit::ShowForm(*form);
    QCoreApplication::processEvents();
    form->Checks()->OpenList(true);
    QCoreApplication::processEvents();
    auto* list = Find<QWidget>(form->Checks(), "FindingsList");
    QVERIFY(list->isVisible());
    QVERIFY2(list->height() <= form->height() / 3 + 1,
             qPrintable(QStringLiteral("%1 of %2").arg(list->height()).arg(form->height())));
    VerifyOnScreen(form);
    testing_support::VerifyLaidOut(form);
  }

  // Every button of the main window and every menu of its bar answers to Alt and its own
  // letter; the category name window has a command besides its key.
  void mainWindowHasMnemonicsAndACategoryCommand() {
    AppFixture fixture;
    QWidget* main = Shown(fixture, 0);
    QStringList captions;
    for (QPushButton* button : main->findChildren<QPushButton*>()) captions << button->text();
    for (QAction* menu : Find<QMenuBar>(main, "Form1MenuBar")->actions()) {
      captions << menu->text();
    }
    QCOMPARE(captions.size(), 9);
    QSet<QChar> letters;
    for (const QString& caption : captions) {
      const qsizetype amp = caption.indexOf(QLatin1Char('&'));
      QVERIFY2(amp >= 0 && amp + 1 < caption.size(), qPrintable(caption));
      const QChar letter = caption.at(amp + 1).toLower();
      QVERIFY2(!letters.contains(letter), qPrintable(caption));
      letters.insert(letter);
    }
    QAction* category = Find<QAction>(main, "CategoryName1");
    QVERIFY(Find<QMenu>(main, "File1")->actions().contains(category));
    QCOMPARE(category->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    category->trigger();
    QVERIFY(fixture.forms->Form7->isVisible());
  }
};

FERROWYN_TEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
