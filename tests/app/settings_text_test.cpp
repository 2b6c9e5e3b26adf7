#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSlider>
#include <QTreeWidget>
#include <QUndoStack>

#include <algorithm>
#include <string>
#include <vector>

#include "editors/gain_window.h"
#include "editors/menu_window.h"
#include "editors/scheme_window.h"
#include "formats/kinds.h"
#include "formats/text_form.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"
#include "toolkit/changes_panel.h"
#include "toolkit/checks_bar.h"

using testing_support::AppFixture;
using testing_support::Find;
using testing_support::GainTableFile;
using testing_support::TestFolder;
using testing_support::Trigger;
using toolkit::MessageIcon;

namespace {

gain::GainTableEditor* OpenGain(AppFixture& fixture, const QString& path) {
  gain::GainTableEditor* form = fixture.forms->Form5;
  fixture.dialogs->paths = {path};
  toolkit::ShowForm(*form);
  return form;
}

// A colour scheme opened in the menu editor: a file with many findings.
menu::MenuEditor* OpenSchemeInMenuEditor(AppFixture& fixture, TestFolder& folder) {
  const QString scheme = folder.Write(
      "spcolor.sch", testing_support::ReadFile(QFINDTESTDATA("../cli/golden/spcolor.sch")));
  menu::MenuEditor* menu = fixture.forms->Form9;
  fixture.dialogs->paths = {scheme};
  toolkit::ShowForm(*menu);
  return menu;
}

void FollowLink(QLabel* label, const QString& link) {
  QMetaObject::invokeMethod(label, "linkActivated", Q_ARG(QString, link));
}

}  // namespace

// The checks, export and patches in the editors, as seemtool has them.
class SettingsTextTest : public QObject {
  Q_OBJECT

 private slots:
  // On opening, the bar says what the checks found, with a link to the field; it never
  // stops anything, and a file with nothing to say shows no bar.
  void openingShowsTheChecks() {
    AppFixture fixture;
    TestFolder folder;
    gain::GainTableEditor* form =
        OpenGain(fixture, folder.Write("gain_table.bin", GainTableFile(3, 12)));
    toolkit::ChecksBar* bar = form->Checks();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->Lines(),
             QStringList{
                 "Speakerphone Volume is 12; the editor shows and sets 0 to 8. Go to the field"});
    // The open dialog shows the editor's own file first.
    QCOMPARE(fixture.dialogs->asked.front().filters,
             (QStringList{"Gain table (gain_table.bin)", "All files (*)"}));
    FollowLink(bar->findChild<QLabel*>(QStringLiteral("CheckLine1")),
               QStringLiteral("field:speakerphone-volume"));
    QCOMPARE(form->focusWidget(), Find<QSlider>(form, "TrackBar3"));

    fixture.dialogs->paths = {folder.Write("quiet.bin", GainTableFile(3, 5))};
    Trigger(form, "OpenGainTable1");
    // Only the name is not the kind's.
    QCOMPARE(bar->Lines().size(), 1);
    QVERIFY(bar->Lines()[0].startsWith(QStringLiteral("The file is named quiet.bin")));
    fixture.dialogs->paths = {folder.Write("gain_table.bin", GainTableFile(3, 5))};
    Trigger(form, "OpenGainTable1");
    QVERIFY(!bar->isVisible());
  }

  // The bar follows every edit: a level brought down to what the editor sets takes its line
  // away, one taken above brings it back, and a control code typed into a name adds one. Its
  // icon says the severity to a screen reader; in the menu editor the link goes to the entry.
  void theChecksFollowEveryEdit() {
    AppFixture fixture;
    TestFolder folder;
    gain::GainTableEditor* form =
        OpenGain(fixture, folder.Write("gain_table.bin", GainTableFile(3, 12)));
    toolkit::ChecksBar* bar = form->Checks();
    QCOMPARE(bar->Lines().size(), 1);
    const QList<QLabel*> labels = bar->findChildren<QLabel*>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
      return label->accessibleName() == QStringLiteral("Warning");
    }));
    auto* bar3 = Find<QSlider>(form, "TrackBar3");
    bar3->setFocus();
    QTest::keyClick(bar3, Qt::Key_Left);  // 12 shown as 8, one step down: 7
    QVERIFY(!bar->isVisible());
    Trigger(form, "Undo");
    QCOMPARE(bar->Lines().size(), 1);

    menu::MenuEditor* menu = fixture.forms->Form9;
    fixture.dialogs->paths = {
        folder.Write("mma_ucp", testing_support::ReadFile(QFINDTESTDATA("../cli/golden/mma_ucp")))};
    toolkit::ShowForm(*menu);
    const QStringList lines = menu->Checks()->Lines();
    QVERIFY2(lines.size() >= 2 && lines[0].contains(QStringLiteral("Menu entry 2 holds the "
                                                                   "control character U+001B, "
                                                                   "which the handset may show "
                                                                   "as a box or take as a "
                                                                   "command. Go to the field")),
             qPrintable(lines.join('\n')));
    FollowLink(menu->Checks()->findChild<QLabel*>(QStringLiteral("CheckLine1")),
               QStringLiteral("field:menu.1.name"));
    auto* tree = Find<QTreeWidget>(menu, "TreeView1");
    QCOMPARE(menu->focusWidget(), tree);
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Esc\\x1B[31mred"));
    // Renamed without the code, the line goes.
    QVERIFY(menu->SetField(menu->FieldOf("menu.1.name"), std::string("Escape")).empty());
    QVERIFY(!menu->Checks()->Lines().join('\n').contains(QStringLiteral("Menu entry 2 ")));
  }

  // A file with many findings (a colour scheme opened in the menu editor) shows a summary:
  // first the offer of its own editor, then how many errors and warnings; the list opens from
  // the bar, no taller than about a third of the window, each finding whole and starting with a
  // capital letter, menu entries counted from one as a person counts the tree's entries.
  void manyFindingsShowAsASummaryOverAList() {
    AppFixture fixture;
    TestFolder folder;
    menu::MenuEditor* menu = OpenSchemeInMenuEditor(fixture, folder);
    QCoreApplication::processEvents();
    toolkit::ChecksBar* bar = menu->Checks();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->Summary(),
             QStringLiteral("This file looks like a colour scheme file: open it in the Color "
                            "Scheme Editor(spcolor.sch). 12 errors and 13 warnings."));
    const QStringList lines = bar->Lines();
    QCOMPARE(lines.size(), 25);
    for (const QString& line : lines) QVERIFY2(line.at(0).isUpper(), qPrintable(line));
    QVERIFY(lines.contains(QStringLiteral(
        "Menu entry 1 names entry 106 as its parent, which does not come before it: the "
        "handset may not show it. Go to the field")));
    auto* list = Find<QWidget>(bar, "FindingsList");
    QVERIFY(!list->isVisible());
    const int closed = menu->height();
    auto* tree = Find<QTreeWidget>(menu, "TreeView1");
    const int tree_height = tree->height();

    testing_support::Click(bar, "ShowFindings");
    QCoreApplication::processEvents();
    QVERIFY(list->isVisible());
    QVERIFY(bar->ListOpen());
    QVERIFY2(list->height() <= menu->height() / 3 + 1,
             qPrintable(QStringLiteral("list %1 of %2").arg(list->height()).arg(menu->height())));
    // The tree keeps its height where the screen lets the window grow.
    if (menu->height() > closed) QCOMPARE(tree->height(), tree_height);
    // Every finding whole: as tall as its words need at its width.
    for (QLabel* line : bar->findChildren<QLabel*>(QRegularExpression("^CheckLine"))) {
      QVERIFY(line->height() >= line->heightForWidth(line->width()));
    }
    testing_support::Click(bar, "ShowFindings");
    QCoreApplication::processEvents();
    QVERIFY(!list->isVisible());
    QCOMPARE(menu->height(), closed);
  }

  // A save that writes nothing (it failed, or the user kept the file there) leaves the
  // findings as they were: they speak of the file as it is.
  void aSaveThatWritesNothingKeepsTheFindings() {
    AppFixture fixture;
    TestFolder folder;
    menu::MenuEditor* menu = OpenSchemeInMenuEditor(fixture, folder);
    const QString summary = menu->Checks()->Summary();
    const QStringList lines = menu->Checks()->Lines();
    QDir().mkdir(folder.Path("mma_ucp"));
    fixture.dialogs->paths = {folder.Path("mma_ucp")};
    Trigger(menu, "Savemmaucp1");
    QCOMPARE(fixture.dialogs->Messages().back().icon, MessageIcon::Error);
    QCOMPARE(menu->Checks()->Summary(), summary);
    QCOMPARE(menu->Checks()->Lines(), lines);
    folder.Write("other.bin", QByteArray("kept"));
    fixture.dialogs->paths = {folder.Path("other.bin")};
    fixture.dialogs->answers = {false};  // "other.bin already exists. Replace it?" No.
    Trigger(menu, "Savemmaucp1");
    QCOMPARE(folder.Read("other.bin"), QByteArray("kept"));
    QCOMPARE(menu->Checks()->Summary(), summary);
    QCOMPARE(menu->Checks()->Lines(), lines);
  }

  // A colour scheme opened in the gain editor says so and opens in its own editor.
  void aFileOfAnotherKindIsOfferedToItsEditor() {
    AppFixture fixture;
    TestFolder folder;
    QByteArray scheme(304, '\0');
    scheme.replace(0, 8, QByteArray::fromHex("0053004300480000"));
    scheme.replace(8, 4, QByteArray::fromHex("00410042"));
    gain::GainTableEditor* form = OpenGain(fixture, folder.Write("spcolor.sch", scheme));
    // The offer comes first, as the action that helps most.
    const QString summary = form->Checks()->Summary();
    QVERIFY2(summary.startsWith(QStringLiteral("This file looks like a colour scheme file: "
                                               "open it in the Color Scheme Editor")),
             qPrintable(summary));
    FollowLink(Find<QLabel>(form->Checks(), "ChecksSummary"), QStringLiteral("offer"));
    colours::ColourSchemeEditor* schemes = fixture.forms->Form10;
    QVERIFY(schemes->isVisible());
    QCOMPARE(Find<QLineEdit>(schemes, "Edit1")->text(), QStringLiteral("AB"));
  }

  // Export writes the text form of what Save would write; it reads back byte for byte.
  void exportWritesTheTextForm() {
    AppFixture fixture;
    TestFolder folder;
    gain::GainTableEditor* form =
        OpenGain(fixture, folder.Write("gain_table.bin", GainTableFile(3, 5)));
    QTest::keyClick(Find<QSlider>(form, "TrackBar1"), Qt::Key_Right);
    fixture.dialogs->paths = {folder.Path("gain.json")};
    Trigger(form, "ExportSettings");
    QCOMPARE(fixture.dialogs->asked.back().text, QStringLiteral("gain_table.bin.json"));
    QCOMPARE(fixture.dialogs->asked.back().filters,
             (QStringList{"Settings as text (*.json)", "All files (*)"}));
    const formats::Imported imported = formats::ImportText(folder.Read("gain.json").toStdString());
    QCOMPARE(imported.format, &formats::GainTable());
    QByteArray expected = GainTableFile(3, 5);
    expected[13] = 4;
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(imported.bytes.data()),
                        static_cast<qsizetype>(imported.bytes.size())),
             expected);
    QCOMPARE(folder.Read("gain_table.bin"), GainTableFile(3, 5));  // nothing saved
  }

  // A patch is one step: undo takes all of it back; the Changes panel shows it; the file on
  // disk is not touched until Save.
  void aPatchIsOneUndoableStep() {
    AppFixture fixture;
    TestFolder folder;
    const QString file = folder.Write("gain_table.bin", GainTableFile(3, 5));
    gain::GainTableEditor* form = OpenGain(fixture, file);
    const QString patch = folder.Write(
        "tweaks.json",
        QByteArray("{\"kind\": \"gain\", \"changes\": [{\"key\": \"earpiece-volume\", \"field\": "
                   "\"Earpiece Volume\", \"offset\": 13, \"bit\": null, \"before\": 3, \"after\": "
                   "6}, {\"key\": \"system-tone-volume\", \"before\": 4, \"after\": 0}]}"));
    fixture.dialogs->paths = {patch};
    Trigger(form, "ApplyPatch");
    // It says how much it changed.
    QCOMPARE(fixture.dialogs->Messages().size(), std::size_t{1});
    QCOMPARE(fixture.dialogs->Messages()[0].icon, MessageIcon::Information);
    QCOMPARE(fixture.dialogs->Messages()[0].text,
             QStringLiteral("The patch tweaks.json changed 2 fields; Save writes them to "
                            "gain_table.bin."));
    QCOMPARE(Find<QSlider>(form, "TrackBar1")->value(), 6);
    QCOMPARE(Find<QSlider>(form, "TrackBar5")->value(), 0);
    QVERIFY(form->isWindowModified());
    QVERIFY(form->Panel()->isVisible());
    QCOMPARE(seemio::ChangeTexts(form->Panel()->Changes()),
             (std::vector<std::string>{"Earpiece Volume: 3 \u2192 6",
                                       "System Tone Volume: 4 \u2192 0"}));
    QCOMPARE(folder.Read("gain_table.bin"), GainTableFile(3, 5));
    QCOMPARE(form->Document().StepCount(), std::size_t{1});
    Trigger(form, "Undo");
    QCOMPARE(Find<QSlider>(form, "TrackBar1")->value(), 3);
    QCOMPARE(Find<QSlider>(form, "TrackBar5")->value(), 4);
    QVERIFY(!form->isWindowModified());
  }

  // A patch that does not match says which fields, and changes nothing; one that is no patch
  // of this kind says so.
  void aPatchThatDoesNotMatchChangesNothing() {
    AppFixture fixture;
    TestFolder folder;
    gain::GainTableEditor* form =
        OpenGain(fixture, folder.Write("gain_table.bin", GainTableFile(2, 5)));
    fixture.dialogs->paths = {folder.Write(
        "tweaks.json", QByteArray("{\"kind\": \"gain\", \"changes\": [{\"key\": "
                                  "\"earpiece-volume\", \"before\": 3, \"after\": 6}]}"))};
    Trigger(form, "ApplyPatch");
    auto messages = fixture.dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].icon, MessageIcon::Warning);
    // In the editor's words.
    QVERIFY2(messages[0].text.endsWith(
                 QStringLiteral(":\nEarpiece Volume holds 2 where the patch expects 3")),
             qPrintable(messages[0].text));
    QCOMPARE(Find<QSlider>(form, "TrackBar1")->value(), 2);
    QVERIFY(!form->isWindowModified());
    QCOMPARE(form->Document().StepCount(), std::size_t{0});

    fixture.dialogs->paths = {
        folder.Write("other.json", QByteArray("{\"kind\": \"features\", \"changes\": []}"))};
    Trigger(form, "ApplyPatch");
    messages = fixture.dialogs->Messages();
    QCOMPARE(messages.size(), std::size_t{2});
    QCOMPARE(messages[1].icon, MessageIcon::Error);
    QCOMPARE(messages[1].text, QStringLiteral("other.json is a patch of feature bits files: "
                                              "apply it in the 0032_0001 Seem Editor."));
  }

  // Save Changes as Patch writes what seemtool diff --json prints for the file as read
  // against the file as edited; applied in another editor, it makes the same edits.
  void changesSavedAsAPatchCarryTheEdits() {
    AppFixture fixture;
    TestFolder folder;
    gain::GainTableEditor* form =
        OpenGain(fixture, folder.Write("gain_table.bin", GainTableFile(3, 5)));
    auto* earpiece = Find<QSlider>(form, "TrackBar1");
    earpiece->setFocus();
    QTest::keyClick(earpiece, Qt::Key_Right);
    fixture.dialogs->paths = {folder.Path("tweaks.json")};
    Trigger(form, "SaveChangesAsPatch");
    QCOMPARE(fixture.dialogs->asked.back().text, QStringLiteral("gain_table-changes.json"));
    QCOMPARE(folder.Read("tweaks.json"),
             QByteArray("{\"kind\": \"gain\", \"changes\": [{\"key\": \"earpiece-volume\", "
                        "\"field\": \"Earpiece Volume\", \"offset\": 13, \"bit\": null, "
                        "\"before\": 3, \"after\": 4}]}\n"));
    // Carried to another handset's file.
    fixture.dialogs->answers = {true};
    fixture.dialogs->paths = {folder.Write("friend.bin", GainTableFile(3, 8)),
                              folder.Path("tweaks.json")};
    Trigger(form, "OpenGainTable1");
    Trigger(form, "ApplyPatch");
    QCOMPARE(earpiece->value(), 4);
    QCOMPARE(Find<QSlider>(form, "TrackBar3")->value(), 8);
  }

  // Before a save, the bar says what the file will hold; the save goes on.
  void savingShowsTheChecksOfWhatIsWritten() {
    AppFixture fixture;
    TestFolder folder;
    gain::GainTableEditor* form =
        OpenGain(fixture, folder.Write("gain_table.bin", GainTableFile(3, 5)));
    QVERIFY(!form->Checks()->isVisible());
    fixture.dialogs->paths = {folder.Path("copy.bin")};
    Trigger(form, "SaveGainTable1");
    QVERIFY(folder.Exists("copy.bin"));
    QVERIFY(form->Checks()->isVisible());
    QVERIFY(form->Checks()->Lines()[0].startsWith(QStringLiteral("The file is named copy.bin")));
  }
};

FERROWYN_TEST_MAIN(SettingsTextTest)
#include "settings_text_test.moc"
