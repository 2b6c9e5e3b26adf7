#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QUndoStack>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/about_window.h"
#include "app/main_window.h"
#include "editors/scheme_preview_pane.h"
#include "editors/scheme_window.h"
#include "formats/colour_scheme.h"
#include "formats/scheme_entries.h"
#include "tests/formats/scheme_fixture.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"
#include "toolkit/colour_box.h"
#include "toolkit/window.h"

using colours::kSchemeEntries;
using colours::SchemeImage;
using testing_support::AppFixture;
using testing_support::Choose;
using testing_support::Find;
using testing_support::ReplaceText;
using testing_support::TestFolder;
using testing_support::Trigger;
using testing_support::TypeText;
using toolkit::ColourBox;
using toolkit::MessageIcon;

namespace {

const char* const kStandardNames[] = {"Black", "Maroon",  "Green",  "Olive", "Navy", "Purple",
                                      "Teal",  "Gray",    "Silver", "Red",   "Lime", "Yellow",
                                      "Blue",  "Fuchsia", "Aqua",   "White"};
const QRgb kStandardRgb[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                             0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                             0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

QByteArray Bytes(const SchemeImage& image) {
  return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<int>(image.size()));
}

// The window as the user reaches it: the main window's "Color Scheme Editor" button.
colours::ColourSchemeEditor* ShowSchemeWindow(AppFixture& fixture) {
  toolkit::ShowForm(*fixture.forms->Form1);
  testing_support::Click(fixture.forms->Form1, "Button4");
  return fixture.forms->Form10;
}

ColourBox* BoxOf(QWidget* form, int entry) {
  return Find<ColourBox>(form, kSchemeEntries[entry - 1].colour_box);
}

QLineEdit* ExtraOf(QWidget* form, int entry) {
  return Find<QLineEdit>(form, kSchemeEntries[entry - 1].extra_field);
}

// True when both stand on one line: their middles at most a pixel apart (a control shorter
// than its row is centred in it, rounding down).
bool OnOneLine(const QWidget* a, const QWidget* b) {
  const auto middle = [](const QWidget* w) {
    return w->mapTo(w->window(), w->rect().center()).y();
  };
  return std::abs(middle(a) - middle(b)) <= 1;
}

// What a screen reader hears as the control's name.
QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Every control of the window's scrolled content: whole inside it, clear of its neighbours,
// at least as large as it needs; and the scroll bars reach all of the content.
void VerifyLaidOut(QWidget* form) {
  auto* scroll = Find<QScrollArea>(form, "Form10Scroll");
  QWidget* content = scroll->widget();
  QVERIFY(form->rect().contains(QRect(scroll->mapTo(form, QPoint(0, 0)), scroll->size())));
  QVERIFY(content->width() >= content->minimumSizeHint().width());
  QVERIFY(content->height() >= content->minimumSizeHint().height());
  // The scroll bars reach every part of the content.
  QCOMPARE(scroll->horizontalScrollBar()->maximum(),
           std::max(0, content->width() - scroll->viewport()->width()));
  QCOMPARE(scroll->verticalScrollBar()->maximum(),
           std::max(0, content->height() - scroll->viewport()->height()));
  QList<QWidget*> controls;
  for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isVisible()) controls << child;
  }
  QCOMPARE(controls.size(), 2 + 3 * 49 + 1);  // and the preview pane
  for (QWidget* control : controls) {
    const char* name = qPrintable(control->objectName());
    QVERIFY2(content->rect().contains(control->geometry()), name);
    QVERIFY2(control->width() >= control->minimumSizeHint().width(), name);
    QVERIFY2(control->height() >= control->minimumSizeHint().height(), name);
    for (QWidget* other : controls) {
      if (other != control && control->geometry().intersects(other->geometry())) {
        QFAIL(qPrintable(control->objectName() + " overlaps " + other->objectName()));
      }
    }
  }
}

// The controls as ClearControls leaves them.
void VerifyCleared(QWidget* form) {
  QCOMPARE(Find<QLineEdit>(form, "Edit1")->text(), QString());
  for (int entry = 1; entry <= 49; ++entry) {
    QCOMPARE(ExtraOf(form, entry)->text(), QStringLiteral("0"));
    QCOMPARE(BoxOf(form, entry)->Selected(), QColor(Qt::black));
    QCOMPARE(BoxOf(form, entry)->currentText(), QStringLiteral("Black"));
  }
}

}  // namespace

class SchemeWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void rowsStandInThreeColumnsInEntryOrder() {
    AppFixture fixture;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("Color Scheme Editor(spcolor.sch)"));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    auto* label1 = Find<QLabel>(form, "Label1");
    auto* edit1 = Find<QLineEdit>(form, "Edit1");
    QCOMPARE(label1->text(), QStringLiteral("Style Name: "));
    QVERIFY(label1->geometry().right() < edit1->x());
    QVERIFY(OnOneLine(label1, edit1));
    // A whole name of wide letters fits the style name field.
    QVERIFY(edit1->width() >
            edit1->fontMetrics().horizontalAdvance(QString(colours::kMaxStyleNameLength, 'W')));
    auto* button1 = Find<QPushButton>(form, "Button1");
    QCOMPARE(button1->text(), QStringLiteral("Create"));
    QVERIFY(!button1->isVisible());
    QCOMPARE(form->findChildren<ColourBox*>().size(), 49);

    // Each row: its caption, then its extra field, then its colour box, on one line; the
    // caption is drawn whole, in the window's font.
    for (const colours::SchemeEntry& entry : kSchemeEntries) {
      auto* label = Find<QLabel>(form, entry.label);
      QLineEdit* extra = ExtraOf(form, entry.number);
      ColourBox* box = BoxOf(form, entry.number);
      QCOMPARE(label->text(), QString::fromUtf8(entry.caption));
      QVERIFY2(label->geometry().right() < extra->x(), entry.label);
      QVERIFY2(extra->geometry().right() < box->x(), entry.label);
      QVERIFY(OnOneLine(label, extra));
      QVERIFY(OnOneLine(box, extra));
      // A long caption may take two lines, but is drawn whole.
      const QRect text = label->fontMetrics().boundingRect(
          QRect(0, 0, label->width(), 0), Qt::TextWordWrap | label->alignment(), label->text());
      QVERIFY2(text.width() <= label->width() && text.height() <= label->height(), entry.label);
      QVERIFY2(text.height() <= 2 * label->fontMetrics().lineSpacing(), entry.label);
    }
    // Entries 1-16, 17-32 and 33-49 stand in three columns, top to bottom, left to right, and
    // their rows line up across the window.
    const int firsts[] = {1, 17, 33, 50};
    for (int c = 0; c < 3; ++c) {
      for (int entry = firsts[c]; entry < firsts[c + 1]; ++entry) {
        QCOMPARE(ExtraOf(form, entry)->x(), ExtraOf(form, firsts[c])->x());
        if (entry > firsts[c]) QVERIFY(ExtraOf(form, entry)->y() > ExtraOf(form, entry - 1)->y());
        if (c > 0 && entry - firsts[c] < 16)
          QCOMPARE(ExtraOf(form, entry)->y(), ExtraOf(form, entry - firsts[c] + 1)->y());
      }
      if (c > 0) {
        QVERIFY(Find<QLabel>(form, kSchemeEntries[firsts[c] - 1].label)->x() >
                BoxOf(form, firsts[c] - 1)->geometry().right());
      }
    }
    QVERIFY(ExtraOf(form, 1)->y() > edit1->geometry().bottom());
    // Entry 23's row holds Label25 and ColorBox24, entry 24's below it Label24 and ColorBox23.
    QCOMPARE(Find<QLabel>(form, "Label25")->text(),
             QStringLiteral("Bottom color titlebar(above submenu):"));
    QVERIFY(OnOneLine(Find<QLabel>(form, "Label25"), Find<QLineEdit>(form, "Edit24")));
    QVERIFY(OnOneLine(Find<ColourBox>(form, "ColorBox24"), Find<QLineEdit>(form, "Edit24")));
    QVERIFY(OnOneLine(Find<QLabel>(form, "Label24"), Find<QLineEdit>(form, "Edit25")));
    QVERIFY(OnOneLine(Find<ColourBox>(form, "ColorBox23"), Find<QLineEdit>(form, "Edit25")));
    QVERIFY(Find<QLineEdit>(form, "Edit25")->y() > Find<QLineEdit>(form, "Edit24")->y());

    // One font: the application's, nowhere set apart or condensed.
    QCOMPARE(form->font(), QApplication::font());
    for (QWidget* widget : form->findChildren<QWidget*>()) {
      QVERIFY2(!widget->testAttribute(Qt::WA_SetFont), qPrintable(widget->objectName()));
    }

    auto* file = Find<QMenu>(form, "File1");
    QCOMPARE(file->title().remove('&'), QStringLiteral("File"));
    QStringList items;
    for (QAction* action : file->actions()) {
      if (!action->isSeparator()) items << action->objectName() + "=" + action->text();
    }
    QCOMPARE(items.join(',').remove('&'),
             QStringLiteral(
                 "Newcolorscheme1=New color scheme,Opencolorscheme1=Open color scheme,"
                 "OpenRecentMenu=Open Recent,"
                 "Savecolorscheme1=Save color scheme,ExportSettings=Export Settings\u2026,"
                 "ApplyPatch=Apply Patch\u2026,SaveChangesAsPatch=Save Changes as Patch\u2026,"
                 "CloseWindow=Close,Quit1=Quit"));
    const struct {
      const char* action;
      QKeySequence::StandardKey key;
    } keys[] = {{"Newcolorscheme1", QKeySequence::New},
                {"Opencolorscheme1", QKeySequence::Open},
                {"Savecolorscheme1", QKeySequence::Save}};
    for (const auto& key : keys) {
      QCOMPARE(Find<QAction>(form, key.action)->shortcut(), QKeySequence(key.key));
    }
    auto* about = Find<QAction>(form, "About1");
    QVERIFY(!about->menu());
    QVERIFY(form->findChild<QMenuBar*>()->actions().contains(about));
    Trigger(form, "About1");
    QVERIFY(fixture.forms->Form4->isVisible());
    QVERIFY(form->isVisible());
  }

  void colourBoxListsCustomThenTheSixteenColoursWithSwatches() {
    ColourBox box;
    QCOMPARE(box.count(), 17);
    QCOMPARE(box.itemText(0), QStringLiteral("Custom..."));
    for (int i = 0; i < 16; ++i) {
      QCOMPARE(box.itemText(i + 1), QString::fromUtf8(kStandardNames[i]));
      QCOMPARE(box.itemData(i + 1).value<QColor>(), QColor::fromRgb(kStandardRgb[i]));
      const QImage swatch = box.itemIcon(i + 1).pixmap(box.iconSize()).toImage();
      QCOMPARE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2),
               QColor::fromRgb(kStandardRgb[i]));
    }
    QCOMPARE(box.Selected(), QColor(Qt::black));
    QCOMPARE(box.currentText(), QStringLiteral("Black"));

    // Set from code: a standard colour selects its entry; another one shows as its own entry
    // below "Custom...", with its swatch and value; neither opens the dialog.
    testing_support::ScopedScriptedDialogs dialogs;
    box.SetSelected(QColor(0x80, 0x80, 0x00));
    QCOMPARE(box.currentText(), QStringLiteral("Olive"));
    box.SetSelected(QColor(0xFF, 0x80, 0x00));
    QCOMPARE(box.currentIndex(), 1);
    QCOMPARE(box.currentText(), QStringLiteral("#FF8000"));
    QCOMPARE(box.itemText(0), QStringLiteral("Custom..."));
    QCOMPARE(box.count(), 18);
    QCOMPARE(box.Selected(), QColor(0xFF, 0x80, 0x00));
    const QImage swatch = box.itemIcon(1).pixmap(box.iconSize()).toImage();
    QCOMPARE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(0xFF, 0x80, 0x00));
    box.SetSelected(QColor(0x12, 0x34, 0x56));
    QCOMPARE(box.currentText(), QStringLiteral("#123456"));
    QCOMPARE(box.count(), 18);  // one custom entry, showing the latest custom colour
    // A standard colour from a file ends the custom one.
    box.SetSelected(Qt::white);
    QCOMPARE(box.currentText(), QStringLiteral("White"));
    QCOMPARE(box.count(), 17);
    QVERIFY(dialogs->asked.empty());
  }

  // The box is as wide as its widest entry, "#RRGGBB" included, and keeps its width when a
  // custom colour appears.
  void colourBoxFitsEveryEntry() {
    ColourBox box;
    const QSize before = box.minimumSizeHint();
    QCOMPARE(box.sizeHint().width(), before.width());
    QComboBox plain;  // what a box of these entries needs, as the platform measures it
    plain.setIconSize(box.iconSize());
    plain.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int i = 0; i < box.count(); ++i) plain.addItem(box.itemIcon(i), box.itemText(i));
    for (const QRgb rgb : {0xDDDDDDu, 0x888888u, 0xBBBBBBu, 0xFF8000u, 0x000001u}) {
      box.SetSelected(QColor::fromRgb(rgb));
      QCOMPARE(box.minimumSizeHint(), before);
      plain.addItem(box.itemIcon(1), box.itemText(1));
    }
    QVERIFY(before.width() >= plain.sizeHint().width());
  }

  void customOpensTheColourDialogOnEveryChoice() {
    AppFixture fixture;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    ColourBox* box = BoxOf(form, 1);
    Choose(box, QStringLiteral("Red"));
    QVERIFY(fixture.dialogs->asked.empty());
    QCOMPARE(box->Selected(), QColor(Qt::red));

    fixture.dialogs->colours = {std::nullopt, QColor(0x12, 0x34, 0x56), QColor(0, 0, 0x80)};
    // Cancelling the dialog shows the colour chosen before.
    Choose(box, QStringLiteral("Custom..."));
    QCOMPARE(fixture.dialogs->asked.size(), std::size_t{1});
    QCOMPARE(fixture.dialogs->asked[0].kind, QStringLiteral("colour"));
    QCOMPARE(fixture.dialogs->asked[0].text, QStringLiteral("#ff0000"));  // starts from Red
    QCOMPARE(box->currentText(), QStringLiteral("Red"));

    // The same entry again opens the dialog again.
    Choose(box, QStringLiteral("Custom..."));
    QCOMPARE(fixture.dialogs->asked.size(), std::size_t{2});
    QCOMPARE(box->Selected(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(box->currentText(), QStringLiteral("#123456"));
    // The custom colour stays in the list while a standard one is picked from it.
    Choose(box, QStringLiteral("Lime"));
    QCOMPARE(box->Selected(), QColor(Qt::green));
    Choose(box, QStringLiteral("#123456"));
    QCOMPARE(fixture.dialogs->asked.size(), std::size_t{2});
    QCOMPARE(box->Selected(), QColor(0x12, 0x34, 0x56));
    Choose(box, QStringLiteral("Custom..."));
    QCOMPARE(fixture.dialogs->asked.size(), std::size_t{3});
    QCOMPARE(fixture.dialogs->asked[2].text, QStringLiteral("#123456"));
    // A standard colour picked in the dialog shows under its name.
    QCOMPARE(box->currentText(), QStringLiteral("Navy"));
  }

  void editedSchemeSavesOnlyTheChangedEntries() {
    AppFixture fixture;
    TestFolder folder;
    const SchemeImage image = colours_testing::DistinctFixture();
    const QString path = folder.Write("spcolor.sch", Bytes(image));
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    QVERIFY(fixture.dialogs->asked.empty());  // showing asks for no file

    fixture.dialogs->paths = {path};
    Trigger(form, "Opencolorscheme1");
    QCOMPARE(fixture.dialogs->asked.at(0).title, QStringLiteral("Locate file spcolor.sch"));
    QCOMPARE(fixture.dialogs->asked.at(0).text, QStringLiteral("spcolor.sch"));
    QCOMPARE(Find<QLineEdit>(form, "Edit1")->text(),
             QString::fromLatin1(colours_testing::kFixtureName.data(),
                                 colours_testing::kFixtureName.size()));
    for (const colours::SchemeEntry& entry : kSchemeEntries) {
      const std::size_t at = entry.offset;
      QCOMPARE(ExtraOf(form, entry.number)->text(), QString::number(image[at + 3]));
      QCOMPARE(BoxOf(form, entry.number)->Selected(),
               QColor(image[at], image[at + 1], image[at + 2]));
    }
    QCOMPARE(BoxOf(form, 1)->currentText(),
             QColor(image[52], image[53], image[54]).name().toUpper());

    // Entry 1 through the list, entry 24 (ColorBox23) through the colour dialog, entry 49's
    // extra typed.
    Choose(BoxOf(form, 1), QStringLiteral("Lime"));
    fixture.dialogs->colours = {QColor(0x12, 0x34, 0x56)};
    Choose(Find<ColourBox>(form, "ColorBox23"), QStringLiteral("Custom..."));
    ReplaceText(Find<QLineEdit>(form, "Edit50"), QStringLiteral("300"));

    const QString out = folder.Path("out.sch");
    fixture.dialogs->paths = {out};
    Trigger(form, "Savecolorscheme1");
    QCOMPARE(fixture.dialogs->asked.back().title, QStringLiteral("Location to save spcolor.sch"));
    QCOMPARE(fixture.dialogs->asked.back().text, QStringLiteral("spcolor.sch"));
    QVERIFY(fixture.dialogs->Messages().empty());

    QByteArray expected = Bytes(image);
    expected.replace(52, 3, QByteArray::fromHex("00FF00"));
    expected.replace(152, 3, QByteArray::fromHex("123456"));
    expected[284 + 3] = char(44);
    QCOMPARE(folder.Read("out.sch"), expected);
  }

  void newSchemeThenSaveWritesTheNewSchemeImage() {
    AppFixture fixture;
    TestFolder folder;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    fixture.dialogs->paths = {folder.Write("in.sch", Bytes(colours_testing::DistinctFixture())),
                              folder.Path("new.sch")};
    Trigger(form, "Opencolorscheme1");
    Trigger(form, "Newcolorscheme1");
    VerifyCleared(form);
    Trigger(form, "Savecolorscheme1");
    QCOMPARE(folder.Read("new.sch"), Bytes(colours::NewSchemeImage()));
  }

  // Decided: the image starts as the new-scheme image, not as zeros.
  void saveBeforeNewOrOpenWritesTheNewSchemeImage() {
    AppFixture fixture;
    TestFolder folder;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    fixture.dialogs->paths = {folder.Path("first.sch")};
    Trigger(form, "Savecolorscheme1");
    QCOMPARE(folder.Read("first.sch"), Bytes(colours::NewSchemeImage()));
  }

  void extraFieldsKeepTheLowEightBits() {
    AppFixture fixture;
    TestFolder folder;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    const struct {
      const char* text;
      char saved;
    } cases[] = {{"300", 44}, {"-1", char(255)}, {"$FF", char(255)}, {"0xff", char(255)},
                 {"256", 0},  {" 7", 7},         {"+12", 12},        {"-2147483648", 0}};
    for (const auto& c : cases) {
      ReplaceText(ExtraOf(form, 1), QString::fromUtf8(c.text));
      fixture.dialogs->paths = {folder.Path("x.sch")};
      Trigger(form, "Savecolorscheme1");
      QCOMPARE(folder.Read("x.sch").at(52 + 3), c.saved);
    }
    QVERIFY(fixture.dialogs->Messages().empty());
  }

  // Voice control and automation set a field's text through the accessibility interface, not
  // by typing: the document takes it all the same, the title shows it, Save writes it.
  void textSetThroughAccessibilityIsTheDocuments() {
    AppFixture fixture;
    TestFolder folder;
    const SchemeImage image = colours_testing::DistinctFixture();
    fixture.dialogs->paths = {folder.Write("spcolor.sch", Bytes(image))};
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    Trigger(form, "Opencolorscheme1");
    QVERIFY(!form->isWindowModified());
    for (QLineEdit* field : {ExtraOf(form, 1), Find<QLineEdit>(form, "Edit1")}) {
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
      QVERIFY(accessible);
      accessible->setText(QAccessible::Value,
                          field == ExtraOf(form, 1) ? QStringLiteral("7") : QStringLiteral("Dusk"));
    }
    QVERIFY(form->isWindowModified());
    fixture.dialogs->paths = {folder.Path("out.sch")};
    Trigger(form, "Savecolorscheme1");
    const QByteArray saved = folder.Read("out.sch");
    QCOMPARE(saved.at(52 + 3), char(7));
    QCOMPARE(saved.mid(8, 10), QByteArray::fromHex("004400750073006B0000"));
  }

  void extraThatIsNoIntegerStopsTheSaveAndNamesItsRow() {
    const struct {
      int entry;
      const char* text;
      const char* message;
    } cases[] = {
        {31, "12 ",
         "'12 ' in the Extra field of 'Color of cursor at input' is not a valid integer value."},
        {23, "",
         "'' in the Extra field of 'Bottom color titlebar(above submenu)' is not a valid integer "
         "value."},
        {24, "abc",
         "'abc' in the Extra field of 'Color right line of horizontal bar at files' is not a "
         "valid integer value."},
        {6, "x",
         "'x' in the Extra field of 'Text color of calendar entry for \"today\"' is not a valid "
         "integer value."},
    };
    for (const auto& c : cases) {
      AppFixture fixture;
      TestFolder folder;
      colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
      ReplaceText(ExtraOf(form, c.entry), QString::fromUtf8(c.text));
      ReplaceText(ExtraOf(form, 40), QStringLiteral("y"));  // a later bad field is not reached
      fixture.dialogs->paths = {folder.Path("x.sch")};
      Trigger(form, "Savecolorscheme1");
      QCOMPARE(fixture.dialogs->asked.size(), std::size_t{1});  // no save dialog
      const auto& report = fixture.dialogs->asked[0];
      QCOMPARE(report.kind, QStringLiteral("message"));
      QCOMPARE(report.title, QStringLiteral("Ferrowyn by Brannock"));
      QCOMPARE(report.icon, MessageIcon::Error);
      QCOMPARE(report.text, QString::fromUtf8(c.message));
      QVERIFY(folder.Entries().isEmpty());
    }
  }

  // Showing the window again clears it: it then holds a new scheme, names no file in its
  // title, and saving it over the file read before asks first.
  void reshowHoldsANewSchemeThatAsksBeforeReplacingTheFileRead() {
    AppFixture fixture;
    TestFolder folder;
    const SchemeImage image = colours_testing::DistinctFixture();
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    const QString in = folder.Write("in.sch", Bytes(image));
    fixture.dialogs->paths = {in};
    Trigger(form, "Opencolorscheme1");
    QVERIFY(form->windowTitle().contains(QStringLiteral("in.sch")));
    form->close();
    ShowSchemeWindow(fixture);
    VerifyCleared(form);
    QCOMPARE(fixture.dialogs->asked.size(), std::size_t{1});  // the show asked nothing
    QCOMPARE(form->windowTitle(), QStringLiteral("Color Scheme Editor(spcolor.sch)"));
    QVERIFY(!form->isWindowModified());

    fixture.dialogs->paths = {in};
    fixture.dialogs->answers = {false};
    Trigger(form, "Savecolorscheme1");
    QCOMPARE(fixture.dialogs->asked.back().text,
             QStringLiteral("%1 already exists. Replace it?").arg(in));
    QCOMPARE(folder.Read("in.sch"), Bytes(image));
    fixture.dialogs->paths = {in};
    fixture.dialogs->answers = {true};
    Trigger(form, "Savecolorscheme1");
    QCOMPARE(folder.Read("in.sch"), Bytes(colours::NewSchemeImage()));
  }

  // A file that cannot be read changes nothing: the new scheme stays new.
  void failedOpenIsReportedAndChangesNothing() {
    AppFixture fixture;
    TestFolder folder;
    const SchemeImage image = colours_testing::DistinctFixture();
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    fixture.dialogs->paths = {folder.Write("in.sch", Bytes(image)), folder.Path("missing.sch"),
                              folder.Path("out.sch")};
    Trigger(form, "Opencolorscheme1");
    Trigger(form, "Newcolorscheme1");
    Trigger(form, "Opencolorscheme1");
    const auto messages = fixture.dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{1});
    QVERIFY(messages[0].text.contains(folder.Path("missing.sch")));
    VerifyCleared(form);
    Trigger(form, "Savecolorscheme1");
    QCOMPARE(folder.Read("out.sch"), Bytes(colours::NewSchemeImage()));
  }

  // A short file gives its own bytes and a new scheme's after them, whatever was opened
  // before, as seemtool reads it; a longer one is refused.
  void shortFileIsCompletedFromANewSchemeAndLongOneIsRefused() {
    AppFixture fixture;
    TestFolder folder;
    const SchemeImage image = colours_testing::DistinctFixture();
    QByteArray longer = Bytes(image);
    longer.append("tail bytes");
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    fixture.dialogs->paths = {
        folder.Write("scheme.sch", Bytes(image)), folder.Write("long.sch", longer),
        folder.Write("short.sch", QByteArray::fromHex("005300430048000000410042")),
        folder.Path("out.sch")};
    Trigger(form, "Opencolorscheme1");
    Trigger(form, "Opencolorscheme1");
    QCOMPARE(fixture.dialogs->Messages().size(), std::size_t{1});
    QCOMPARE(fixture.dialogs->Messages()[0].text,
             QStringLiteral("%1 is 314 bytes; a colour scheme is 304 bytes.")
                 .arg(QDir::toNativeSeparators(folder.Path("long.sch"))));
    Trigger(form, "Opencolorscheme1");
    QCOMPARE(Find<QLineEdit>(form, "Edit1")->text(), QStringLiteral("AB"));
    // What a save would write is longer than the file: the title says so.
    QVERIFY(form->isWindowModified());
    Trigger(form, "Savecolorscheme1");
    QByteArray expected = Bytes(colours::NewSchemeImage());
    expected.replace(0, 12, QByteArray::fromHex("005300430048000000410042"));
    QCOMPARE(folder.Read("out.sch"), expected);
  }

  // The name is two bytes a character: a name area of other bytes shows the characters its
  // pairs make, and a save that does not change the name keeps them.
  void nameIsReadAsUnitsAndKeptUnlessChanged() {
    AppFixture fixture;
    TestFolder folder;
    SchemeImage image = colours_testing::DistinctFixture();
    // "Ωmega", the zero unit that ends it, and a byte after it.
    const QByteArray omega = QByteArray::fromHex("03A9006D0065006700610000") + QByteArray(1, 0x1B);
    for (int i = 0; i < omega.size(); ++i) {
      image[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(omega[i]);
    }
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    fixture.dialogs->paths = {folder.Write("in.sch", Bytes(image)), folder.Path("same.sch"),
                              folder.Path("renamed.sch")};
    Trigger(form, "Opencolorscheme1");
    auto* edit1 = Find<QLineEdit>(form, "Edit1");
    QCOMPARE(edit1->text(), QStringLiteral("\u03A9mega"));
    QVERIFY(!form->isWindowModified());
    Trigger(form, "Savecolorscheme1");
    QCOMPARE(folder.Read("same.sch"), Bytes(image));
    TypeText(edit1, QStringLiteral("!"));
    Trigger(form, "Savecolorscheme1");
    QByteArray expected = Bytes(image);
    expected.replace(8, 43, QByteArray::fromHex("03A9006D006500670061 0021") + QByteArray(31, 0));
    QCOMPARE(folder.Read("renamed.sch"), expected);
  }

  // The preview draws the document: a colour changed with the arrow keys on a closed box,
  // undo, and a file read all show at once.
  void previewDrawsTheDocument() {
    AppFixture fixture;
    TestFolder folder;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    auto* pane = form->findChild<colours::SchemePreviewPane*>();
    QVERIFY(pane);
    ColourBox* box = BoxOf(form, 26);  // the calculator's background
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Down);  // from Black to Maroon, the box closed
    QCOMPARE(pane->Scheme().Entries[25].Red, 0x80);
    QCOMPARE(form->Document().StepCount(), std::size_t{1});
    Trigger(form, "Undo");
    QCOMPARE(pane->Scheme().Entries[25].Red, 0x00);
    QCOMPARE(box->Selected(), QColor(Qt::black));

    SchemeImage image = colours_testing::DistinctFixture();
    fixture.dialogs->paths = {folder.Write("in.sch", Bytes(image))};
    Trigger(form, "Opencolorscheme1");
    QCOMPARE(pane->Scheme(), colours::DecodeColorScheme(image));
  }

  void styleNameFieldTakesAtMost21Characters() {
    AppFixture fixture;
    TestFolder folder;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    auto* edit1 = Find<QLineEdit>(form, "Edit1");
    TypeText(edit1, QStringLiteral("Caf\u00e9\u0100 and a long name here"));
    QCOMPARE(edit1->text(), QStringLiteral("Caf\u00e9\u0100 and a long name"));
    fixture.dialogs->paths = {folder.Path("out.sch")};
    Trigger(form, "Savecolorscheme1");
    colours::ColorScheme scheme;
    scheme.StyleName = "Caf\xC3\xA9\xC4\x80 and a long name";
    QCOMPARE(folder.Read("out.sch"),
             Bytes(colours::EncodeColorScheme(scheme, colours::NewSchemeImage())));
    QCOMPARE(folder.Read("out.sch").mid(14, 4), QByteArray::fromHex("00e90100"));
  }

  // At the size it opens at and at its smallest, every control stands whole inside the
  // scrolled content, apart from its neighbours, and can be scrolled into view.
  void everyControlFitsAtOpeningAndSmallestSize() {
    AppFixture fixture;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    const QRect area = form->screen()->availableGeometry();
    QVERIFY(form->frameGeometry().width() <= area.width());
    QVERIFY(form->frameGeometry().height() <= area.height());
    VerifyLaidOut(form);
    BoxOf(form, 49)->SetSelected(QColor(0xDD, 0xDD, 0xDD));  // the widest custom text
    VerifyLaidOut(form);

    form->resize(1, 1);  // held at the window's minimum
    QCoreApplication::processEvents();
    QCOMPARE(form->size(), form->minimumSize());
    VerifyLaidOut(form);
  }

  // Tab walks the style name, then each row's extra field and colour box, down each column
  // and on to the next; each control says what it is, the boxes after their row.
  void tabFollowsTheRowsAndEveryControlHasAName() {
    AppFixture fixture;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto* edit1 = Find<QLineEdit>(form, "Edit1");
    edit1->setFocus(Qt::TabFocusReason);
    QStringList expected{"Edit1"};
    for (const colours::SchemeEntry& entry : kSchemeEntries) {
      expected << QString::fromUtf8(entry.extra_field) << QString::fromUtf8(entry.colour_box);
    }
    expected << "PreviewView";  // the preview's screen switch, right of the rows
    // Round the whole chain, back to the style name; controls of the window itself (outside
    // the rows) may take the focus too, and must be named as well.
    QWidget* rows = Find<QScrollArea>(form, "Form10Scroll")->widget();
    QStringList visited;
    QStringList unnamed;
    for (int step = 0; step < 2 * expected.size(); ++step) {
      QWidget* focused = QApplication::focusWidget();
      QVERIFY(focused);
      if (step > 0 && focused == edit1) break;
      if (rows->isAncestorOf(focused)) visited << focused->objectName();
      if (AccessibleName(focused).isEmpty()) unnamed << focused->objectName();
      QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), edit1);
    QCOMPARE(visited, expected);
    QVERIFY2(unnamed.isEmpty(), qPrintable("no name: " + unnamed.join(' ')));

    QVERIFY(AccessibleName(edit1).contains(QStringLiteral("Style Name")));
    // An extra field in the words of the Changes panel and the messages.
    QCOMPARE(AccessibleName(ExtraOf(form, 1)),
             QStringLiteral("Extra of Background Color Messages"));
    // A colour box as the platform presents a combo box: labelled by its row's caption through
    // the label relation, named by the colour it shows, which is also its value.
    const struct {
      const char* box;
      const char* label;
    } boxes[] = {{"ColorBox1", "Label2"}, {"ColorBox23", "Label24"}, {"ColorBox24", "Label25"}};
    for (const auto& b : boxes) {
      auto* box = Find<ColourBox>(form, b.box);
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
      QCOMPARE(AccessibleName(box), QStringLiteral("Black"));
      QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("Black"));
      const auto labels = accessible->relations(QAccessible::Label);
      QCOMPARE(labels.size(), 1);
      QCOMPARE(labels.front().first->object(), Find<QLabel>(form, b.label));
    }
    // The name follows the colour, a custom one by its value.
    BoxOf(form, 1)->SetSelected(QColor(0x12, 0x34, 0x56));
    QCOMPARE(AccessibleName(BoxOf(form, 1)), QStringLiteral("#123456"));
    Choose(BoxOf(form, 1), QStringLiteral("Fuchsia"));
    QCOMPARE(AccessibleName(BoxOf(form, 1)), QStringLiteral("Fuchsia"));
    QCOMPARE(QAccessible::queryAccessibleInterface(BoxOf(form, 1))->text(QAccessible::Value),
             QStringLiteral("Fuchsia"));
  }

  // Closing the window with unsaved changes asks at once: Cancel keeps it open with them,
  // Save saves as Save does, Discard drops them; shown again, it holds a new scheme.
  void closingAsksToSaveDiscardOrCancel() {
    AppFixture fixture;
    TestFolder folder;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    auto* extra = Find<QLineEdit>(form, "Edit2");
    const auto type_seven = [&] {
      extra->selectAll();
      QTest::keyClicks(extra, QStringLiteral("7"));
      QVERIFY(form->IsModified());
    };
    type_seven();
    form->close();  // no answer: Cancel
    QCOMPARE(fixture.dialogs->asked.back().kind, QStringLiteral("question"));
    QCOMPARE(fixture.dialogs->asked.back().text,
             QStringLiteral("Save the changes to spcolor.sch before closing?"));
    QCOMPARE(fixture.dialogs->asked.back().proceed, QStringLiteral("Save"));
    QVERIFY(form->isVisible());
    QCOMPARE(extra->text(), QStringLiteral("7"));

    // Save, its dialog cancelled: the window stays open with the change.
    fixture.dialogs->save_answers = {toolkit::SaveAnswer::kSave};
    fixture.dialogs->paths = {std::nullopt};
    form->close();
    QVERIFY(form->isVisible());
    QVERIFY(form->IsModified());
    // Save, a file chosen: saved, and the window goes.
    fixture.dialogs->save_answers = {toolkit::SaveAnswer::kSave};
    fixture.dialogs->paths = {folder.Path("spcolor.sch")};
    form->close();
    QVERIFY(!form->isVisible());
    QCOMPARE(folder.Read("spcolor.sch").at(52 + 3), char(7));

    // Discard: the window goes without a word more, and shown again it holds a new scheme.
    ShowSchemeWindow(fixture);
    type_seven();
    fixture.dialogs->save_answers = {toolkit::SaveAnswer::kDiscard};
    const std::size_t asked = fixture.dialogs->asked.size();
    form->close();
    QVERIFY(!form->isVisible());
    QCOMPARE(fixture.dialogs->asked.size(), asked + 1);
    ShowSchemeWindow(fixture);
    QCOMPARE(fixture.dialogs->asked.size(), asked + 1);  // nothing left to ask about
    QCOMPARE(extra->text(), QStringLiteral("0"));
    QVERIFY(!form->IsModified());
  }
};

FERROWYN_TEST_MAIN(SchemeWindowTest)

#include "scheme_window_test.moc"
