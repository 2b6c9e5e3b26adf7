#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QWindow>

#include "editors/scheme_preview_pane.h"
#include "editors/scheme_window.h"
#include "editors/lcd_text_window.h"
#include "editors/feature_editor.h"
#include "editors/menu_window.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"
#include "toolkit/changes_panel.h"
#include "render/stand_ins.h"

using testing_support::AppFixture;
using testing_support::Find;
using testing_support::ReadFile;
using testing_support::TestFolder;
using testing_support::Trigger;
using testing_support::TypeText;

namespace {

QByteArray Golden(const char* name) {
  return ReadFile(QFINDTESTDATA(QStringLiteral("../cli/golden/") + QString::fromUtf8(name)));
}

// Fails for a text that holds a character that would show as nothing or as an empty box.
void VerifyVisible(const QString& text, const QString& where) {
  for (const QChar c : text) {
    QVERIFY2(!toolkit::NeedsStandIn(c.unicode()),
             qPrintable(QStringLiteral("%1: U+%2 in \"%3\"")
                            .arg(where, QString::number(c.unicode(), 16), text)));
  }
}

// What a screen reader hears of a control: its name and its value.
void VerifyHeardVisible(QObject* object) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
  QVERIFY(accessible);
  VerifyVisible(accessible->text(QAccessible::Name), object->objectName());
  VerifyVisible(accessible->text(QAccessible::Value), object->objectName());
}

QStringList Rows(toolkit::EditorWindow* form) {
  QStringList rows;
  auto* list = Find<QListWidget>(form, "ChangesList");
  for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
  return rows;
}

QStringList Labels(QTreeWidget* tree) {
  QStringList labels;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) labels << (*it)->text(0);
  return labels;
}

// Opens a sample file through the editor's Open command.
template <class Editor>
Editor* Open(AppFixture& fixture, TestFolder& folder, Editor* form, const char* name,
             const char* open) {
  toolkit::ShowForm(*form);
  fixture.dialogs->paths = {folder.Write(QString::fromUtf8(name), Golden(name))};
  Trigger(form, open);
  return form;
}

}  // namespace

// The sample files hold names with control codes: every window shows them as stand-ins, to
// the eye and to a screen reader, and an edit that keeps a stand-in writes the code back.
class EveryByteVisibleTest : public QObject {
  Q_OBJECT

 private slots:
  void outerDisplayTextShowsItsCodes() {
    AppFixture fixture;
    TestFolder folder;
    // This window reads its file as it is shown; it has no menus.
    auto* form = fixture.forms->Form2;
    fixture.dialogs->paths = {folder.Write("0061_0001.seem", Golden("0061_0001.seem"))};
    toolkit::ShowForm(*form);
    auto* current = Find<QLineEdit>(form, "Edit1");
    QCOMPARE(current->text(), QStringLiteral("Caf\u00e9\\x1B[2J\\x85\\x7Fx"));
    VerifyHeardVisible(current);
  }

  void menuNamesShowTheirCodesAndAnEditWritesThemBack() {
    AppFixture fixture;
    TestFolder folder;
    auto* form = Open(fixture, folder, fixture.forms->Form9, "mma_ucp", "Openmmaucp1");
    auto* tree = Find<QTreeWidget>(form, "TreeView1");
    tree->expandAll();
    const QStringList expected{QStringLiteral("Top \"q\" \\"), QStringLiteral("Esc\\x1B[31mred"),
                               QStringLiteral("Line\\x0Afeed\\x09\\x0D"),
                               QStringLiteral("bs\\x08ff\\x0C\\x7F\\x9B\u00e9")};
    QCOMPARE(Labels(tree), expected);
    // A screen reader walks the tree's rows: each says its name with the same stand-ins.
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(tree);
    for (int i = 0; i < rows->childCount(); ++i) {
      VerifyVisible(rows->child(i)->text(QAccessible::Name), QStringLiteral("tree row"));
    }

    // The name keeps its escape code through an edit that adds a letter.
    QTreeWidgetItem* escape =
        tree->findItems(expected[1], Qt::MatchExactly | Qt::MatchRecursive)[0];
    tree->setCurrentItem(escape);
    QTest::keyClick(tree, Qt::Key_F2);
    auto* editor = tree->viewport()->findChild<QLineEdit*>(QStringLiteral("TreeView1Editor"));
    QVERIFY(editor);
    QCOMPARE(editor->text(), expected[1]);
    QTest::keyClick(editor, Qt::Key_End);
    TypeText(editor, QStringLiteral("!"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!tree->viewport()->findChild<QLineEdit*>(QStringLiteral("TreeView1Editor")));
    QCOMPARE(escape->text(0), QStringLiteral("Esc\\x1B[31mred!"));

    Trigger(form, "ShowChanges");
    for (const QString& row : Rows(form)) VerifyVisible(row, QStringLiteral("Changes row"));
    QVERIFY(Rows(form).join('\n').contains(QStringLiteral("Esc\\x1B[31mred!")));
    fixture.dialogs->paths = {folder.Path("renamed")};
    Trigger(form, "Savemmaucp1");
    const QByteArray saved = folder.Read("renamed");
    QVERIFY(saved.contains(QByteArray("Esc\x1b[31mred!")));
    QVERIFY(!saved.contains(QByteArray("\\x1B")));
  }

  void styleNameShowsItsCodesInTheFieldThePreviewAndTheChanges() {
    AppFixture fixture;
    TestFolder folder;
    auto* form = Open(fixture, folder, fixture.forms->Form10, "spcolor.sch", "Opencolorscheme1");
    auto* name = Find<QLineEdit>(form, "Edit1");
    QCOMPARE(name->text(), QStringLiteral("Night\\x1B\\x90"));
    VerifyHeardVisible(name);

    // The home screen draws the name, its stand-ins in their own colour.
    auto* pane = form->findChild<colours::SchemePreviewPane*>();
    pane->SetView(colours::PreviewView::Home);
    const QImage screen = pane->Grab();
    const QRgb border = 0x686F76;  // entry 8 of the sample, the name's border
    const QRgb stand_in = toolkit::StandInColour(QColor::fromRgb(border)).rgb() & 0xFFFFFF;
    bool drawn = false;
    for (int y = 0; y < screen.height() && !drawn; ++y) {
      for (int x = 0; x < screen.width() && !drawn; ++x) {
        drawn = (screen.pixel(x, y) & 0xFFFFFF) == stand_in;
      }
    }
    QVERIFY(drawn);

    name->setFocus();
    QTest::keyClick(name, Qt::Key_End);
    TypeText(name, QStringLiteral("!"));
    Trigger(form, "ShowChanges");
    QCOMPARE(Rows(form).size(), 1);
    QVERIFY2(Rows(form)[0].contains(QStringLiteral("Night\\x1B\\x90 \u2192 Night\\x1B\\x90!")),
             qPrintable(Rows(form)[0]));
    fixture.dialogs->paths = {folder.Path("renamed.sch")};
    Trigger(form, "Savecolorscheme1");
    // Units: N i g h t ESC U+0090 ! and the zero that ends the name.
    QCOMPARE(folder.Read("renamed.sch").mid(8, 18),
             QByteArray::fromHex("004E0069006700680074001B009000210000"));
  }

  // A file's name is in the window's title as it is, its codes as stand-ins and a "[*]" in it
  // as text, apart from the mark of unsaved edits.
  void titleShowsTheFileName() {
    AppFixture fixture;
    TestFolder folder;
    auto* form = fixture.forms->Form3;
    toolkit::ShowForm(*form);
    const QString name = QStringLiteral("copy\x1B[*]1.seem");
    fixture.dialogs->paths = {folder.Write(name, Golden("0032_0001.seem"))};
    Trigger(form, "Openseemfile1");
    // What the window system is given: no edits yet, so no mark.
    QCOMPARE(form->windowHandle()->title(),
             QStringLiteral("0032_0001 Seem Editor — copy\\x1B[*]1.seem"));
    Find<QCheckBox>(form, "CheckBox1")->click();
    QCOMPARE(form->windowHandle()->title(),
             QStringLiteral("0032_0001 Seem Editor — copy\\x1B[*]1.seem*"));
  }
};

FERROWYN_TEST_MAIN(EveryByteVisibleTest)
#include "every_byte_visible_test.moc"
