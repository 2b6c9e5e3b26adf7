#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTreeWidget>
#include <QUndoStack>

#include <functional>
#include <vector>

#include "editors/bit_dialog.h"
#include "editors/feature_editor.h"
#include "editors/gain_window.h"
#include "editors/menu_window.h"
#include "editors/scheme_window.h"
#include "editors/startup_options_window.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"
#include "toolkit/changes_panel.h"
#include "toolkit/colour_box.h"
#include "toolkit/editor_window.h"

using testing_support::AppFixture;
using testing_support::Choose;
using testing_support::Click;
using testing_support::Find;
using testing_support::ReadFile;
using testing_support::ReplaceText;
using testing_support::TestFolder;
using testing_support::Trigger;
using testing_support::TypeAndCommit;

namespace {

// Clicks a check box on its indicator, as a user does.
void ClickIndicator(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Replaces a field's text key by key, as typed.
void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  ReplaceText(edit, text);
}

// Renames a menu entry in the tree: F2, the new name, Enter.
void Rename(QTreeWidget* tree, QTreeWidgetItem* item, const QString& text) {
  QVERIFY(item);
  tree->setFocus();
  tree->setCurrentItem(item);
  QTest::keyClick(tree, Qt::Key_F2);
  TypeAndCommit(tree->viewport()->findChild<QLineEdit*>(QStringLiteral("TreeView1Editor")), text);
}

// One user edit in one editor, and the Changes rows it must give against the file read.
struct Edit {
  const char* name;
  std::function<toolkit::EditorWindow*(app::FormSet&)> form;
  const char* file;  // a sample file, read through the window's open command
  const char* open;
  const char* save;
  std::function<void(AppFixture&)> edit;
  QStringList rows;
};

const std::vector<Edit>& Edits() {
  static const std::vector<Edit> edits = {
      {"feature check box",
       [](app::FormSet& f) -> toolkit::EditorWindow* { return f.Form3; },
       "0032_0001.seem",
       "Openseemfile1",
       "Saveseemfile1",
       [](AppFixture& fixture) {
         ClickIndicator(Find<QCheckBox>(fixture.forms->Form3, "CheckBox45"));
       },
       {QStringLiteral("Engineering Menu: on \u2192 off  (0x44, bits 4, 5, 7)")}},
      // A bit that no feature control shows, toggled in the bit dialog: its step is the
      // feature editor's.
      {"bit dialog",
       [](app::FormSet& f) -> toolkit::EditorWindow* { return f.Form3; },
       "0032_0001.seem",
       "Openseemfile1",
       "Saveseemfile1",
       [](AppFixture& fixture) {
         features::BitSettingDialog* dialog = fixture.forms->Form6;
         Trigger(fixture.forms->Form3, "ModifyBitSetting1");
         QVERIFY(dialog->isVisible());
         Type(Find<QLineEdit>(dialog, "Edit1"), QStringLiteral("2C"));
         Click(dialog, "Button1");
         ClickIndicator(Find<QCheckBox>(dialog, "CheckBox6"));
       },
       {QStringLiteral("byte 0x2C, bit 5: 1 \u2192 0")}},
      {"startup option",
       [](app::FormSet& f) -> toolkit::EditorWindow* { return f.Form8; },
       "004a_0001.seem",
       "Openseemfile1",
       "Saveseemfile1",
       [](AppFixture& fixture) {
         ClickIndicator(Find<QCheckBox>(fixture.forms->Form8, "CheckBox2"));
       },
       {QStringLiteral("Custom Outer LCD Text: off \u2192 on  (0x27)")}},
      // A level above 8 under a bar at 8: a step down gives 7.
      {"gain bar",
       [](app::FormSet& f) -> toolkit::EditorWindow* { return f.Form5; },
       "gain_table.bin",
       "OpenGainTable1",
       "SaveGainTable1",
       [](AppFixture& fixture) {
         auto* bar = Find<QSlider>(fixture.forms->Form5, "TrackBar3");
         bar->setFocus();
         QTest::keyClick(bar, Qt::Key_Left);
       },
       {QStringLiteral("Speakerphone Volume: 12 \u2192 7  (0x31)")}},
      {"menu rename",
       [](app::FormSet& f) -> toolkit::EditorWindow* { return f.Form9; },
       "mma_ucp",
       "Openmmaucp1",
       "Savemmaucp1",
       [](AppFixture& fixture) {
         auto* tree = Find<QTreeWidget>(fixture.forms->Form9, "TreeView1");
         Rename(tree, tree->topLevelItem(0), QStringLiteral("Fun"));
       },
       {QStringLiteral("menu entry 0: Top \"q\" \\ \u2192 Fun  (0x10)")}},
      // The extra typed key by key: emptied, then "7", one step.
      {"scheme extra",
       [](app::FormSet& f) -> toolkit::EditorWindow* { return f.Form10; },
       "spcolor.sch",
       "Opencolorscheme1",
       "Savecolorscheme1",
       [](AppFixture& fixture) {
         Type(Find<QLineEdit>(fixture.forms->Form10, "Edit2"), QStringLiteral("7"));
       },
       {QStringLiteral("Extra of Background Color Messages: 129 \u2192 7  (0x37)")}},
      {"scheme colour",
       [](app::FormSet& f) -> toolkit::EditorWindow* { return f.Form10; },
       "spcolor.sch",
       "Opencolorscheme1",
       "Savecolorscheme1",
       [](AppFixture& fixture) {
         Choose(Find<toolkit::ColourBox>(fixture.forms->Form10, "ColorBox1"),
                QStringLiteral("Lime"));
       },
       {QStringLiteral("Background Color Messages: #6C737A \u2192 Lime  (0x34)")}},
  };
  return edits;
}

QStringList Rows(toolkit::EditorWindow* form) {
  QStringList rows;
  auto* list = Find<QListWidget>(form, "ChangesList");
  if (!list) return rows;
  for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
  return rows;
}

}  // namespace

class EditorHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  // Edit, see the marker and the rows, undo back to the file as read, redo.
  void editUndoRedo_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < Edits().size(); ++i) {
      QTest::newRow(Edits()[i].name) << static_cast<int>(i);
    }
  }
  void editUndoRedo() {
    QFETCH(int, index);
    const Edit& c = Edits()[static_cast<std::size_t>(index)];
    const QString sample = QFINDTESTDATA(QStringLiteral("../cli/golden/") + c.file);
    QVERIFY(!sample.isEmpty());
    const QByteArray original = ReadFile(sample);

    AppFixture fixture;
    TestFolder folder;
    toolkit::EditorWindow* form = c.form(*fixture.forms);
    toolkit::ShowForm(*form);  // an open dialog of the show step is cancelled
    fixture.dialogs->paths = {folder.Write(QString::fromUtf8(c.file), original)};
    Trigger(form, c.open);
    QVERIFY(fixture.dialogs->Messages().empty());
    const QString suffix = QStringLiteral(" \u2014 %1[*]").arg(QString::fromUtf8(c.file));
    QVERIFY2(form->windowTitle().endsWith(suffix), qPrintable(form->windowTitle()));
    QVERIFY(!form->isWindowModified());
    Trigger(form, "ShowChanges");
    QVERIFY(form->Panel()->isVisible());
    QVERIFY(Rows(form).isEmpty());

    c.edit(fixture);
    if (QTest::currentTestFailed()) return;
    QVERIFY(form->isWindowModified());
    QCOMPARE(form->Document().StepCount(), std::size_t{1});
    QCOMPARE(Rows(form), c.rows);
    // Undo and Redo say what they take back, in the words of the Changes row.
    const QString step = c.rows.front().section(QStringLiteral("  ("), 0, 0);
    QCOMPARE(Find<QAction>(form, "Undo")->text(), QStringLiteral("&Undo ") + step);

    Trigger(form, "Undo");
    QCOMPARE(Find<QAction>(form, "Redo")->text(), QStringLiteral("&Redo ") + step);
    QVERIFY(!form->isWindowModified());
    QVERIFY(Rows(form).isEmpty());
    fixture.dialogs->paths = {folder.Path("undone")};
    Trigger(form, c.save);
    QVERIFY(fixture.dialogs->Messages().empty());
    QCOMPARE(folder.Read("undone"), original);

    // Saved under another name, the title follows it; redo is still there.
    QVERIFY2(form->windowTitle().endsWith(QStringLiteral(" \u2014 undone[*]")),
             qPrintable(form->windowTitle()));
    Trigger(form, "Redo");
    QVERIFY(form->isWindowModified());
    QCOMPARE(Rows(form), c.rows);
  }

  // The bit dialog shows the byte as undo and redo leave it.
  void bitDialogFollowsUndo() {
    AppFixture fixture;
    TestFolder folder;
    features::FeatureEditor* editor = fixture.forms->Form3;
    features::BitSettingDialog* dialog = fixture.forms->Form6;
    toolkit::ShowForm(*editor);
    fixture.dialogs->paths = {
        folder.Write("0032_0001.seem", ReadFile(QFINDTESTDATA("../cli/golden/0032_0001.seem")))};
    Trigger(editor, "Openseemfile1");
    Trigger(editor, "ModifyBitSetting1");
    Type(Find<QLineEdit>(dialog, "Edit1"), QStringLiteral("2C"));
    Click(dialog, "Button1");
    auto* bit5 = Find<QCheckBox>(dialog, "CheckBox6");
    QVERIFY(bit5->isChecked());
    ClickIndicator(bit5);
    QVERIFY(!bit5->isChecked());
    Trigger(editor, "Undo");
    QVERIFY(!editor->isWindowModified());
    // The dialog shows the byte as the undo put it back, so the next click changes it again.
    QVERIFY(bit5->isChecked());
    Trigger(editor, "Redo");
    QVERIFY(!bit5->isChecked());
  }
};

FERROWYN_TEST_MAIN(EditorHistoryTest)
#include "editor_history_test.moc"
