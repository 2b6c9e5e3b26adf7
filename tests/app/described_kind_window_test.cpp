// A record the program was never taught, described in a file by the user: its window, built
// from the description, edits and saves it as any editor does; Record Kinds lists it; a
// description left out is told once.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

#include "app/main_window.h"
#include "app/record_kinds_window.h"
#include "editors/described_kind_window.h"
#include "formats/kinds.h"
#include "tests/formats/ringer_kind.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"

using testing_support::AppFixture;
using testing_support::Choose;
using testing_support::Find;
using testing_support::TestFolder;
using testing_support::Trigger;

namespace {

const QByteArray kRinger =
    QByteArray::fromStdString(std::string(kinds_testing::kRingerDescription));

QByteArray RingerFile() { return QByteArray::fromStdString(kinds_testing::RingerRecord('\x33')); }

// The user's folder of descriptions holds the ringer's (and `more`), read anew.
void Describe(const QByteArray& more = {}) {
  const QString folder = QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + "/ferrowyn/kinds";
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  QFile ringer(folder + "/ringer.toml");
  QVERIFY(ringer.open(QIODevice::WriteOnly));
  ringer.write(kRinger);
  ringer.close();
  if (!more.isEmpty()) {
    QFile broken(folder + "/broken.toml");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(more);
  }
  formats::ReadDescribedKinds(formats::KindFolders());
}

}  // namespace

class DescribedKindWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { formats::ReadDescribedKinds({}); }

  // Opened by its name, the file shows in a window made from the description: a frame for
  // its group, each control named by its label, the title naming the file.
  void opensEditsAndSavesARecord() {
    Describe();
    AppFixture fixture;
    QCOMPARE(fixture.forms->described.size(), std::size_t{1});
    TestFolder folder;
    const QString path = folder.Write("0123_0001.seem", RingerFile());
    app::OpenFiles(*fixture.forms, {path});
    described::DescribedKindEditor* window = fixture.forms->described.front();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Ringer Settings \u2014 0123_0001.seem[*]"));
    auto* silent = Find<QCheckBox>(window, "silent-mode");
    auto* volume = Find<QSlider>(window, "ring-volume");
    auto* style = Find<QComboBox>(window, "ring-style");
    auto* owner = Find<QLineEdit>(window, "owner-name");
    QVERIFY(silent->isChecked());
    QCOMPARE(volume->value(), 3);
    QCOMPARE(style->currentText(), QStringLiteral("Soft"));
    QCOMPARE(owner->text(), QStringLiteral("Alice"));
    QCOMPARE(style->accessibleName(), QStringLiteral("Ring Style"));
    QCOMPARE(owner->accessibleName(), QStringLiteral("Owner Name"));
    auto* frame = qobject_cast<QGroupBox*>(owner->parentWidget());
    QVERIFY(frame == nullptr || frame->title() == QStringLiteral("Owner"));
    bool in_frame = false;
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
      if (box->title() == QStringLiteral("Owner") && box->isAncestorOf(owner)) in_frame = true;
    }
    QVERIFY(in_frame);

    // Edited as a user does, each step named by its field, and saved where the user says.
    silent->click();
    Choose(style, QStringLiteral("Vibrate"));
    volume->setValue(6);
    testing_support::ReplaceText(owner, QStringLiteral("Bob"));
    QVERIFY(window->isWindowModified());
    QCOMPARE(QString::fromStdString(window->Document().UndoName()),
             QStringLiteral("Owner Name: Alice \u2192 Bob"));
    fixture.dialogs->paths = {folder.Path("saved.seem")};
    Trigger(window, "Save1");
    QByteArray want = RingerFile();
    want[4] = '\x80';
    want[5] = 6;
    want[6] = 2;
    want.replace(8, 5, QByteArray("Bob\0\0", 5));
    QCOMPARE(folder.Read("saved.seem"), want);
  }

  // A byte the list has no label for shows as its number, and stays until the user chooses.
  void anUnlabelledValueShowsAsItsNumber() {
    Describe();
    AppFixture fixture;
    TestFolder folder;
    QByteArray file = RingerFile();
    file[6] = 7;
    app::OpenFiles(*fixture.forms, {folder.Write("0123_0001.seem", file)});
    auto* style = Find<QComboBox>(fixture.forms->described.front(), "ring-style");
    QCOMPARE(style->currentText(), QStringLiteral("7"));
    QCOMPARE(style->count(), 4);
    QVERIFY(!fixture.forms->described.front()->isWindowModified());
    Choose(style, QStringLiteral("Loud"));
    QCOMPARE(fixture.forms->described.front()->Document().Bytes()[6], 0);
    QCOMPARE(style->count(), 3);
  }

  // Record Kinds lists every kind and where it comes from, and the descriptions left out and
  // why; start-up says once which were left out.
  void recordKindsListsEveryKind() {
    Describe("kind = \"bell\"\nsize = [");
    AppFixture fixture;
    Trigger(fixture.forms->Form1, "RecordKinds1");
    app::RecordKindsWindow* kinds = fixture.forms->record_kinds;
    QVERIFY(kinds->isVisible());
    auto* list = Find<QTreeWidget>(kinds, "KindsList");
    QStringList names;
    QString ringer_source;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      names << list->topLevelItem(row)->text(0);
      if (list->topLevelItem(row)->text(0) == QStringLiteral("ringer")) {
        ringer_source = list->topLevelItem(row)->text(4);
      }
    }
    QCOMPARE(names.first(), QStringLiteral("features"));
    QVERIFY(names.contains(QStringLiteral("ringer")));
    QVERIFY(ringer_source.endsWith(QStringLiteral("ferrowyn/kinds/ringer.toml")));
    QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("built in"));
    auto* left_out = Find<QLabel>(kinds, "LeftOut");
    QVERIFY(left_out->text().contains(QStringLiteral("broken.toml: line 2: not TOML")));

    fixture.dialogs->asked.clear();
    app::ReportLeftOutKinds();
    QCOMPARE(fixture.dialogs->Messages().size(), std::size_t{1});
    QVERIFY(fixture.dialogs->Messages().front().text.contains(QStringLiteral("broken.toml")));

    // The ringer's editor opens from the list, asking for its file.
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      if (list->topLevelItem(row)->text(0) == QStringLiteral("ringer")) {
        list->setCurrentItem(list->topLevelItem(row));
      }
    }
    fixture.dialogs->paths = {std::nullopt};
    Find<QPushButton>(kinds, "OpenKind")->click();
    QVERIFY(fixture.forms->described.front()->isVisible());
  }
};

FERROWYN_TEST_MAIN(DescribedKindWindowTest)
#include "described_kind_window_test.moc"
