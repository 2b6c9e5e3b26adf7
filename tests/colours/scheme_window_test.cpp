/*
 * Drives the colour scheme editor through its widgets and menu actions, and checks what the
 * controls show and which bytes a save writes. Scripted dialogs stand in for real ones: a test
 * queues answers in paths and colours, triggers an action, then reads from asked which dialogs and
 * messages came up. That record grows for as long as its fixture lives, so the counts in a test
 * are running totals. Expected files are built from a fixture image or the new-scheme image,
 * either patched at known offsets or passed through EncodeColorScheme, and are compared whole so
 * that a stray change shows up.
 */
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <set>

#include "app/about_window.h"
#include "app/main_window.h"
#include "colours/colour_box.h"
#include "colours/colour_scheme.h"
#include "colours/scheme_entries.h"
#include "colours/scheme_window.h"
#include "tests/colours/scheme_fixture.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"
#include "toolkit/window.h"

using colours::ColourBox;
using colours::kSchemeEntries;
using colours::SchemeImage;
using testing_support::AppFixture;
using testing_support::Find;
using testing_support::TestFolder;
using testing_support::Trigger;
using toolkit::MessageIcon;

namespace {

// Runs parallel to kStandardRgb, in the order of the drop-down list; colour i is item i + 1 of a
// box, because item 0 is the custom entry.
const char* const kStandardNames[] = {"Black", "Maroon",  "Green",  "Olive", "Navy", "Purple",
                                      "Teal",  "Gray",    "Silver", "Red",   "Lime", "Yellow",
                                      "Blue",  "Fuchsia", "Aqua",   "White"};
// The values carry no alpha; QColor::fromRgb ignores that part of a QRgb and makes the colour
// opaque.
const QRgb kStandardRgb[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                             0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                             0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Copies the image, so a test can patch the result as its expected file without touching the
// original.
QByteArray Bytes(const SchemeImage& image) {
  return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<int>(image.size()));
}

// The window as the user reaches it: the main window's "Color Scheme Editor" button.
colours::ColourSchemeEditor* ShowSchemeWindow(AppFixture& fixture) {
  toolkit::ShowForm(*fixture.forms->Form1);
  testing_support::Click(fixture.forms->Form1, "Button4");
  return fixture.forms->Form10;
}

// Picks an entry of a colour box from its drop-down list, as a user does.
void Choose(ColourBox* box, const QString& text) {
  const int index = box->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  box->showPopup();
  QAbstractItemView* view = box->view();
  // The list may open and close with a delay, so both states are waited for. Clicking before it is
  // visible could miss the item, and returning before it closes could let the test check the box
  // too early.
  QTRY_VERIFY(view->isVisible());
  const QRect rect = view->visualRect(view->model()->index(index, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
  QTRY_VERIFY(!view->isVisible());
}

// Types text key by key; unlike keyClicks it can type characters beyond ASCII.
void TypeKeys(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

void Type(QLineEdit* edit, const QString& text) {
  // Deleting first matters for an empty text: no key would follow to replace the selection, and
  // the old value would stay. Key events are used instead of setText so that the field's limits on
  // typing apply.
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  TypeKeys(edit, text);
}

// Entries count from 1 and the table from 0. Go through the table instead of building a widget
// name from the number, since the two differ: entry 24 has ColorBox23.
ColourBox* BoxOf(QWidget* form, int entry) {
  return Find<ColourBox>(form, kSchemeEntries[entry - 1].colour_box);
}

QLineEdit* ExtraOf(QWidget* form, int entry) {
  // Here too the name does not follow the number: the extra of entry 23 is Edit24.
  return Find<QLineEdit>(form, kSchemeEntries[entry - 1].extra_field);
}

// The controls as ClearControls leaves them.
void VerifyCleared(QWidget* form) {
  QCOMPARE(Find<QLineEdit>(form, "Edit1")->text(), QString());
  for (int entry = 1; entry <= 49; ++entry) {
    QCOMPARE(ExtraOf(form, entry)->text(), QStringLiteral("0"));
    QCOMPARE(BoxOf(form, entry)->Selected(), QColor(Qt::black));
    // The colour and the shown item are checked apart, as a box could hold black while still
    // showing the custom entry.
    QCOMPARE(BoxOf(form, entry)->currentText(), QStringLiteral("Black"));
  }
}

}  // namespace

// Qt Test runs the private slots as separate tests, in the order they are declared. Each one
// builds its own fixture or box, so no test depends on the state another leaves.
class SchemeWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void rowsStandWhereTheEntryTablePutsThem() {
    AppFixture fixture;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("Color Scheme Editor(spcolor.sch)"));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(Find<QLabel>(form, "Label1")->text(), QStringLiteral("Style Name: "));
    QCOMPARE(Find<QLabel>(form, "Label1")->pos(), QPoint(8, 24));
    QCOMPARE(Find<QLineEdit>(form, "Edit1")->geometry(), QRect(72, 16, 121, 21));
    auto* button1 = Find<QPushButton>(form, "Button1");
    QCOMPARE(button1->text(), QStringLiteral("Create"));
    QCOMPARE(button1->pos(), QPoint(208, 16));
    // The button must exist with its caption and place, but stay hidden.
    QVERIFY(!button1->isVisible());

    // The spots are the first and last rows of three columns, plus entries 23 and 24. Rows are 24
    // pixels apart and a label sits 8 below the top of its field: entry 16 has its label at 64 +
    // 15 * 24 = 424 and its field at 416. Entries 17 and 33 start again at the top.
    const struct {
      int entry;
      QPoint label, edit, box;
    } spots[] = {
        {1, {8, 64}, {208, 56}, {232, 56}},       {16, {8, 424}, {208, 416}, {232, 416}},
        {17, {328, 64}, {520, 56}, {544, 56}},    {23, {328, 208}, {520, 200}, {544, 200}},
        {24, {328, 232}, {520, 224}, {544, 224}}, {32, {328, 424}, {520, 416}, {544, 416}},
        {33, {640, 64}, {896, 56}, {920, 56}},    {49, {640, 448}, {896, 440}, {920, 440}},
    };
    for (const auto& spot : spots) {
      const colours::SchemeEntry& entry = kSchemeEntries[spot.entry - 1];
      auto* label = Find<QLabel>(form, entry.label);
      QCOMPARE(label->pos(), spot.label);
      QCOMPARE(ExtraOf(form, spot.entry)->geometry(), QRect(spot.edit, QSize(25, 21)));
      QCOMPARE(BoxOf(form, spot.entry)->geometry(), QRect(spot.box, QSize(89, 22)));
    }
    // Entry 23's row holds Label25 and ColorBox24, entry 24's below it Label24 and ColorBox23.
    QCOMPARE(Find<QLabel>(form, "Label25")->text(),
             QStringLiteral("Bottom color titlebar(above submenu):"));
    QCOMPARE(Find<QLabel>(form, "Label25")->y(), Find<QLineEdit>(form, "Edit24")->y() + 8);
    QCOMPARE(Find<ColourBox>(form, "ColorBox24")->y(), Find<QLineEdit>(form, "Edit24")->y());
    QCOMPARE(Find<QLabel>(form, "Label24")->y(), Find<QLineEdit>(form, "Edit25")->y() + 8);
    QCOMPARE(Find<ColourBox>(form, "ColorBox23")->y(), Find<QLineEdit>(form, "Edit25")->y());
    // Together with the lookups by name, the count shows that the form has no box beyond those of
    // the 49 entries.
    QCOMPARE(form->findChildren<ColourBox*>().size(), 49);
    for (const colours::SchemeEntry& entry : kSchemeEntries) {
      auto* label = Find<QLabel>(form, entry.label);
      QCOMPARE(label->text(), QString::fromUtf8(entry.caption));
      // Readable: no caption runs under its row's extra field.
      const int text_right =
          label->x() + label->fontMetrics().horizontalAdvance(label->text().trimmed());
      // The width is taken without the caption's trailing blank, which may reach under the field
      // without hiding anything.
      QVERIFY2(text_right < ExtraOf(form, entry.number)->x(), entry.label);
    }

    auto* file = Find<QMenu>(form, "File1");
    QCOMPARE(file->title().remove('&'), QStringLiteral("File"));
    QStringList items;
    for (QAction* action : file->actions()) items << action->objectName() + "=" + action->text();
    QCOMPARE(items,
             (QStringList{"Newcolorscheme1=New color scheme", "Opencolorscheme1=Open color scheme",
                          "Savecolorscheme1=Save color scheme"}));
    // About sits on the menu bar as a plain action with no menu under it, so one click opens its
    // window, and the editor stays open beside it.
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
      // The middle pixel is sampled so that a border drawn around the swatch would not matter.
      const QImage swatch = box.itemIcon(i + 1).pixmap(box.iconSize()).toImage();
      QCOMPARE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2),
               QColor::fromRgb(kStandardRgb[i]));
    }
    QCOMPARE(box.Selected(), QColor(Qt::black));
    QCOMPARE(box.currentText(), QStringLiteral("Black"));

    // Set from code: a standard colour selects its entry, another one the custom entry with
    // its swatch, and neither opens the dialog.
    testing_support::ScopedScriptedDialogs dialogs;
    box.SetSelected(QColor(0x80, 0x80, 0x00));
    QCOMPARE(box.currentText(), QStringLiteral("Olive"));
    box.SetSelected(QColor(0x12, 0x34, 0x56));
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(box.Selected(), QColor(0x12, 0x34, 0x56));
    const QImage swatch = box.itemIcon(0).pixmap(box.iconSize()).toImage();
    QCOMPARE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(0x12, 0x34, 0x56));
    QVERIFY(dialogs->asked.empty());
  }

  void customOpensTheColourDialogOnEveryChoice() {
    AppFixture fixture;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    ColourBox* box = BoxOf(form, 1);
    Choose(box, QStringLiteral("Red"));
    QVERIFY(fixture.dialogs->asked.empty());
    QCOMPARE(box->Selected(), QColor(Qt::red));

    // One answer is used for each dialog, in this order: no value cancels, the next is a colour
    // with no name in the list, the last is Navy. Each dialog must start from the colour the box
    // holds at that moment.
    fixture.dialogs->colours = {std::nullopt, QColor(0x12, 0x34, 0x56), QColor(0, 0, 0x80)};
    // Cancelling the dialog shows the colour chosen before.
    Choose(box, QStringLiteral("Custom..."));
    QCOMPARE(fixture.dialogs->asked.size(), std::size_t{1});
    QCOMPARE(fixture.dialogs->asked[0].kind, QStringLiteral("colour"));
    QCOMPARE(fixture.dialogs->asked[0].text, QStringLiteral("#ff0000"));  // starts from Red
    QCOMPARE(box->currentText(), QStringLiteral("Red"));

    // The same entry again opens the dialog again.
    Choose(box, QStringLiteral("Custom..."));
    // The box already shows the custom entry at the next choice, so its index does not change.
    // Code that reacted to index changes alone would open no dialog there, and the count would
    // stay at 2.
    QCOMPARE(fixture.dialogs->asked.size(), std::size_t{2});
    QCOMPARE(box->Selected(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(box->currentText(), QStringLiteral("Custom..."));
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
      // An entry takes four bytes in the file: red, green, blue, then the extra.
      const std::size_t at = entry.offset;
      QCOMPARE(ExtraOf(form, entry.number)->text(), QString::number(image[at + 3]));
      QCOMPARE(BoxOf(form, entry.number)->Selected(),
               QColor(image[at], image[at + 1], image[at + 2]));
    }
    QCOMPARE(BoxOf(form, 1)->currentText(), QStringLiteral("Custom..."));

    // Entry 1 through the list, entry 24 (ColorBox23) through the colour dialog, entry 49's
    // extra typed.
    Choose(BoxOf(form, 1), QStringLiteral("Lime"));
    fixture.dialogs->colours = {QColor(0x12, 0x34, 0x56)};
    Choose(Find<ColourBox>(form, "ColorBox23"), QStringLiteral("Custom..."));
    // Edit50 is the extra of entry 49.
    Type(Find<QLineEdit>(form, "Edit50"), QStringLiteral("300"));

    const QString out = folder.Path("out.sch");
    fixture.dialogs->paths = {out};
    Trigger(form, "Savecolorscheme1");
    QCOMPARE(fixture.dialogs->asked.back().title, QStringLiteral("Location to save spcolor.sch"));
    QCOMPARE(fixture.dialogs->asked.back().text, QStringLiteral("spcolor.sch"));
    QVERIFY(fixture.dialogs->Messages().empty());

    // Offsets come from the entry table and cannot be worked out from the number alone: four bytes
    // an entry from 52 would put entry 24 at 144, but it stands at 152. The colours replace three
    // bytes and leave the extra beside them. The typed 300 is saved as 300 - 256 = 44.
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
    // The opening takes the first path and the save the second. A file is opened first so that
    // there are old bytes and control values for the new scheme to leave behind; any that survived
    // would show in the saved file.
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
    // The number is read as a signed integer and cut to its low byte: 300 gives 44, -1 gives 255,
    // and -2147483648, whose low eight bits are clear, gives 0. Hexadecimal is taken with $ or 0x.
    // A leading blank is allowed, while the next test shows that a trailing one is not.
    const struct {
      const char* text;
      char saved;
    } cases[] = {{"300", 44}, {"-1", char(255)}, {"$FF", char(255)}, {"0xff", char(255)},
                 {"256", 0},  {" 7", 7},         {"+12", 12},        {"-2147483648", 0}};
    for (const auto& c : cases) {
      Type(ExtraOf(form, 1), QString::fromUtf8(c.text));
      fixture.dialogs->paths = {folder.Path("x.sch")};
      Trigger(form, "Savecolorscheme1");
      QCOMPARE(folder.Read("x.sch").at(52 + 3), c.saved);
    }
    QVERIFY(fixture.dialogs->Messages().empty());
  }

  void extraThatIsNoIntegerStopsTheSaveBeforeTheDialog() {
    for (const char* text : {"12 ", "", "abc"}) {
      // The fixture is built anew for each text because the test counts the dialogs asked for, and
      // that record would carry over.
      AppFixture fixture;
      TestFolder folder;
      colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
      Type(ExtraOf(form, 23), QString::fromUtf8(text));  // Edit24
      Type(ExtraOf(form, 30), QStringLiteral("x"));      // a later bad field is not reached
      fixture.dialogs->paths = {folder.Path("x.sch")};
      Trigger(form, "Savecolorscheme1");
      QCOMPARE(fixture.dialogs->asked.size(), std::size_t{1});  // no save dialog
      const auto& report = fixture.dialogs->asked[0];
      QCOMPARE(report.kind, QStringLiteral("message"));
      QCOMPARE(report.title, QStringLiteral("Ferrowyn by Brannock"));
      QCOMPARE(report.icon, MessageIcon::Error);
      // Quoting the text of entry 23 and not the x of entry 30 shows that the fields are read in
      // entry order and that the first bad one ends the save.
      QCOMPARE(report.text, QStringLiteral("'%1' is not a valid integer value.").arg(text));
      QVERIFY(folder.Entries().isEmpty());
    }
  }

  void reshowClearsTheControlsButSavingKeepsTheOpenedHeader() {
    AppFixture fixture;
    TestFolder folder;
    const SchemeImage image = colours_testing::DistinctFixture();
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    fixture.dialogs->paths = {folder.Write("in.sch", Bytes(image)), folder.Path("out.sch")};
    Trigger(form, "Opencolorscheme1");
    form->close();
    ShowSchemeWindow(fixture);
    VerifyCleared(form);
    QCOMPARE(fixture.dialogs->asked.size(), std::size_t{1});  // the show asked nothing
    Trigger(form, "Savecolorscheme1");
    // Showing the window again resets the controls but not the image behind them. The save
    // therefore writes an empty name and black entries with extras of 0 onto the opened file's
    // bytes, keeping its header and the slots no control shows.
    QCOMPARE(folder.Read("out.sch"),
             Bytes(colours::EncodeColorScheme(colours::ColorScheme{}, image)));
  }

  void failedOpenIsReportedYetTheSchemeCountsAsOpened() {
    AppFixture fixture;
    TestFolder folder;
    const SchemeImage image = colours_testing::DistinctFixture();
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    // The opening, the failed opening and the save use these in turn; New asks for no path. New in
    // between makes the result telling: if the failed opening had not ended the new scheme, the
    // save would start from the new-scheme image and not from in.sch.
    fixture.dialogs->paths = {folder.Write("in.sch", Bytes(image)), folder.Path("missing.sch"),
                              folder.Path("out.sch")};
    Trigger(form, "Opencolorscheme1");
    Trigger(form, "Newcolorscheme1");
    Trigger(form, "Opencolorscheme1");
    const auto messages = fixture.dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{1});
    QVERIFY(messages[0].text.contains(folder.Path("missing.sch")));
    VerifyCleared(form);  // the failed read left the controls alone
    // The failed opening still ended the new scheme: saving starts from the earlier file.
    Trigger(form, "Savecolorscheme1");
    QCOMPARE(folder.Read("out.sch"),
             Bytes(colours::EncodeColorScheme(colours::ColorScheme{}, image)));
  }

  void shortFileReplacesOnlyItsOwnLengthAndLongOneIsRefused() {
    AppFixture fixture;
    TestFolder folder;
    const SchemeImage image = colours_testing::DistinctFixture();
    // Ten bytes more than the 304 of a scheme, hence the 314 in the message.
    QByteArray longer = Bytes(image);
    longer.append("tail bytes");
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    fixture.dialogs->paths = {
        folder.Write("scheme.sch", Bytes(image)), folder.Write("long.sch", longer),
        folder.Write("short.sch", QByteArray::fromHex("00530043")), folder.Path("out.sch")};
    Trigger(form, "Opencolorscheme1");
    Trigger(form, "Opencolorscheme1");
    QCOMPARE(fixture.dialogs->Messages().size(), std::size_t{1});
    QCOMPARE(fixture.dialogs->Messages()[0].text,
             QStringLiteral("%1 is 314 bytes; a colour scheme is 304 bytes.")
                 .arg(QDir::toNativeSeparators(folder.Path("long.sch"))));
    Trigger(form, "Opencolorscheme1");
    // The short file covers bytes 0 to 3 only, so the name, which starts at byte 8, is still that
    // of the first file.
    QCOMPARE(Find<QLineEdit>(form, "Edit1")->text().size(),
             static_cast<qsizetype>(colours_testing::kFixtureName.size()));
    Trigger(form, "Savecolorscheme1");
    QByteArray expected = Bytes(image);
    // The refused long file must leave no trace here: apart from the four bytes of the short file,
    // the result is the first image.
    expected.replace(0, 4, QByteArray::fromHex("00530043"));
    QCOMPARE(folder.Read("out.sch"), expected);
  }

  void longNameFromAFileIsShownWholeAndRefusedOnSave() {
    AppFixture fixture;
    TestFolder folder;
    SchemeImage image = colours_testing::DistinctFixture();
    // Fills the whole name field and leaves no terminating zero, the longest name a file can hold.
    // It is shown at 41 characters, so the limit of 21 acts on typing and on saving, not on a name
    // loaded from a file.
    for (std::size_t i = 8; i <= 50; ++i) image[i] = 'n';
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    fixture.dialogs->paths = {folder.Write("in.sch", Bytes(image)), folder.Path("out.sch")};
    Trigger(form, "Opencolorscheme1");
    QCOMPARE(Find<QLineEdit>(form, "Edit1")->text(), QString(41, 'n'));
    Trigger(form, "Savecolorscheme1");
    const auto messages = fixture.dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{1});
    QVERIFY2(messages[0].text.contains(QStringLiteral("at most 21")), qPrintable(messages[0].text));
    // The two are the open dialog and the error message: the name is checked before a place to
    // save is asked for.
    QCOMPARE(fixture.dialogs->asked.size(), std::size_t{2});  // no save dialog
    QVERIFY(!folder.Exists("out.sch"));
  }

  void styleNameFieldTakesAtMost21EightBitCharacters() {
    AppFixture fixture;
    TestFolder folder;
    colours::ColourSchemeEditor* form = ShowSchemeWindow(fixture);
    auto* edit1 = Find<QLineEdit>(form, "Edit1");
    TypeKeys(edit1, QStringLiteral("Caf\u00e9\u0100 and a long name here"));
    // U+0100 has no 8-bit code and is dropped without using up a place. The text then stops after
    // 21 characters, which end with the blank before "here".
    QCOMPARE(edit1->text(), QStringLiteral("Caf\u00e9 and a long name "));
    fixture.dialogs->paths = {folder.Path("out.sch")};
    Trigger(form, "Savecolorscheme1");
    colours::ColorScheme scheme;
    scheme.StyleName = "Caf\xE9 and a long name ";
    QCOMPARE(folder.Read("out.sch"),
             Bytes(colours::EncodeColorScheme(scheme, colours::NewSchemeImage())));
    // The accented letter is the fourth character, so it starts at byte 8 + 3 * 2 = 14, high byte
    // first.
    QCOMPARE(folder.Read("out.sch").mid(14, 2), QByteArray::fromHex("00e9"));
  }
};

// The moc include has to stay below the class: Q_OBJECT is used in a source file, so the generated
// code is compiled here and needs the full class definition.
FERROWYN_TEST_MAIN(SchemeWindowTest)

#include "scheme_window_test.moc"
