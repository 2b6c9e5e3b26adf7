/*
 * Drives the gain table editor through its window and checks what it shows against what it saves.
 * A test builds a byte buffer with known levels, writes it to a temporary folder and queues its
 * path as the answer of the next file dialog. A menu action then makes the editor take that
 * answer. Fields and bars are read back by object name, and the saved file is compared byte for
 * byte with the buffer. Because answers are queued, a path has to be set before the action that
 * asks for it.
 */
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSlider>

#include <vector>

#include "app/about_window.h"
#include "app/main_window.h"
#include "editors/gain_window.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"

using testing_support::AppFixture;
using testing_support::Click;
using testing_support::Find;
using testing_support::TestFolder;
using testing_support::ToQByteArray;
using testing_support::Trigger;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Zero-based file offsets of the five levels, in row order. Widget names count from 1, so
// TrackBar3 and Edit3 belong to kOffsets[2], which is byte 49.
const int kOffsets[] = {13, 25, 49, 73, 78};

// A file of `size` bytes of a pattern that no level shares, with the five levels put in.
Bytes GainFile(std::vector<std::uint8_t> levels, std::size_t size = 96) {
  Bytes file(size);
  // With the default 96 bytes the pattern runs from 128 to 223, clear of the levels used here.
  // From index 128 on it would wrap to 0 and mix with real levels.
  for (std::size_t i = 0; i < size; ++i) file[i] = static_cast<std::uint8_t>(0x80 + i);
  // Takes at most five levels, one for each entry of kOffsets; fewer leave the pattern in the
  // remaining rows.
  for (std::size_t row = 0; row < levels.size(); ++row) {
    // A level whose offset lies past the end is dropped: with a size of 49 the last index is 48,
    // so row 3 at 49 is already out.
    if (static_cast<std::size_t>(kOffsets[row]) < size) file[kOffsets[row]] = levels[row];
  }
  return file;
}

// Rows run from 1 to 5. findChild gives null for any other name, and the callers use the result
// unchecked.
QSlider* Bar(QWidget* form, int row) {
  return form->findChild<QSlider*>(QStringLiteral("TrackBar%1").arg(row));
}

QLineEdit* Field(QWidget* form, int row) {
  return form->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(row));
}

QStringList Fields(QWidget* form) {
  QStringList texts;
  for (int row = 1; row <= 5; ++row) texts << Field(form, row)->text();
  return texts;
}

// Read apart from the fields because the two differ above 8: a byte of 12 shows as "12" beside a
// bar at 8.
QList<int> Positions(QWidget* form) {
  QList<int> positions;
  for (int row = 1; row <= 5; ++row) positions << Bar(form, row)->value();
  return positions;
}

}  // namespace

// Qt Test runs the private slots as tests, so the helpers stay outside that section. Each test
// makes its own fixture and leaves nothing for the next.
class GainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Shows the gain table editor from the main window with `path` for its open dialog.
  gain::GainTableEditor* ShowEditor(AppFixture& fixture, std::optional<QString> path) {
    // Set before the click, as Button3 brings up the file dialog at once. With nullopt the editor
    // still shows, with nothing read.
    fixture.dialogs->paths = {path};
    toolkit::ShowForm(*fixture.forms->Form1);
    Click(fixture.forms->Form1, "Button3");
    return fixture.forms->Form5;
  }

  void Save(AppFixture& fixture, const QString& path) {
    fixture.dialogs->paths = {path};
    Trigger(fixture.forms->Form5, "SaveGainTable1");
  }

 private slots:
  void controlsAreLaidOutAsDesigned() {
    AppFixture fixture;
    gain::GainTableEditor* form = ShowEditor(fixture, std::nullopt);
    QCOMPARE(fixture.dialogs->asked.at(0).title, QStringLiteral("Locate file gain_table.bin"));
    QCOMPARE(fixture.dialogs->asked.at(0).text, QStringLiteral("gain_table.bin"));
    const char* labels[] = {"Earpiece Volume: ", "Inner Keypad Volume:", "Speakerphone Volume",
                            "Ringtone/Video Volume: ", "System Tone Volume: "};
    for (int row = 1; row <= 5; ++row) {
      auto* label = form->findChild<QLabel*>(QStringLiteral("Label%1").arg(row));
      QVERIFY(label);
      QCOMPARE(label->text(), QString::fromLatin1(labels[row - 1]));
      QSlider* bar = Bar(form, row);
      QCOMPARE(bar->orientation(), Qt::Horizontal);
      QCOMPARE(bar->minimum(), 0);
      QCOMPARE(bar->maximum(), 8);
      QCOMPARE(bar->value(), 0);
      QCOMPARE(bar->tickPosition(), QSlider::TicksBelow);
      QCOMPARE(bar->tickInterval(), 1);
      QLineEdit* field = Field(form, row);
      QVERIFY(field->isReadOnly());
      QVERIFY(field->text().isEmpty());
      // The accessible name is the label without colon and outer spaces: "Earpiece Volume: " gives
      // "Earpiece Volume", and its field "Earpiece Volume level".
      const QString name = QString::fromLatin1(labels[row - 1]).remove(':').trimmed();
      QCOMPARE(bar->accessibleName(), name);
      QCOMPARE(field->accessibleName(), name + QStringLiteral(" level"));
    }
    QCOMPARE(Find<QAction>(form, "OpenGainTable1")->text(), QStringLiteral("&Open Gain Table"));
    QCOMPARE(Find<QAction>(form, "SaveGainTable1")->text(), QStringLiteral("&Save Gain Table"));
    QVERIFY(!Find<QAction>(form, "SaveGainTable1")->isEnabled());  // nothing read yet
    auto* about = Find<QAction>(form, "About1");
    QVERIFY(form->findChild<QMenuBar*>()->actions().contains(about));
    Trigger(form, "About1");
    QVERIFY(fixture.forms->Form4->isVisible());
  }

  // Loading only shows: every field shows its byte, the bar the byte limited to 8, and the
  // file saved without a move comes out byte for byte, whatever its levels.
  void loadShowsEveryLevelAndSavesTheFileUnchanged() {
    const struct {
      const char* what;
      Bytes levels;
      QStringList fields;
      QList<int> positions;
    } cases[] = {
        {"levels 0 to 8", {0, 3, 8, 5, 1}, {"0", "3", "8", "5", "1"}, {0, 3, 8, 5, 1}},
        {"levels above 8", {12, 255, 9, 0, 8}, {"12", "255", "9", "0", "8"}, {8, 8, 8, 0, 8}},
    };
    AppFixture fixture;
    TestFolder folder;
    gain::GainTableEditor* form = ShowEditor(fixture, std::nullopt);
    // Both cases go through the same window, so the second also shows that a load replaces the
    // earlier levels. The case name doubles as the name of the saved file.
    for (const auto& c : cases) {
      const Bytes file = GainFile(c.levels);
      fixture.dialogs->paths = {folder.Write("gain_table.bin", file)};
      Trigger(form, "OpenGainTable1");
      QVERIFY2(Fields(form) == c.fields, c.what);
      QVERIFY2(Positions(form) == c.positions, c.what);
      Save(fixture, folder.Path(QString::fromUtf8(c.what)));
      QVERIFY2(folder.Read(QString::fromUtf8(c.what)) == ToQByteArray(file), c.what);
    }
    QVERIFY(fixture.dialogs->Messages().empty());
  }

  void movedBarChangesItsOwnByteOnly() {
    AppFixture fixture;
    TestFolder folder;
    const Bytes file = GainFile({12, 3, 4, 5, 6});
    gain::GainTableEditor* form = ShowEditor(fixture, folder.Write("gain_table.bin", file));

    // One key press takes bar 3 from 4 to 5. Row 1 keeps its 12 in the saved file although its bar
    // stands at 8.
    QTest::keyClick(Bar(form, 3), Qt::Key_Right);
    QCOMPARE(Field(form, 3)->text(), QStringLiteral("5"));
    Save(fixture, folder.Path("moved"));
    Bytes expected = file;
    expected[49] = 5;
    QCOMPARE(folder.Read("moved"), ToQByteArray(expected));

    // A level of 12 under a bar at 8 becomes 8 by moving the bar away and back.
    QTest::keyClick(Bar(form, 1), Qt::Key_Left);
    // Left goes from 8 to 7 and Right back to 8. Right alone would do nothing, since a slider at
    // its maximum reports no change.
    QTest::keyClick(Bar(form, 1), Qt::Key_Right);
    QCOMPARE(Field(form, 1)->text(), QStringLiteral("8"));
    Save(fixture, folder.Path("moved"));
    expected[13] = 8;
    QCOMPARE(folder.Read("moved"), ToQByteArray(expected));
  }

  // Past the end of a short file the bars show what the buffer holds there and cannot be
  // moved: the saved file is exactly as long as the file read.
  void shortFileKeepsItsLength() {
    AppFixture fixture;
    TestFolder folder;
    // The long file is read first so that the buffer holds known values, 3, 4 and 5, at the
    // offsets the short file does not reach.
    gain::GainTableEditor* form =
        ShowEditor(fixture, folder.Write("long", GainFile({1, 2, 3, 4, 5})));
    // 49 bytes cover offsets 13 and 25 only, so rows 1 and 2 become 7 and 6 while rows 3 to 5 keep
    // the long file's levels.
    const Bytes short_file = GainFile({7, 6}, 49);
    fixture.dialogs->paths = {folder.Write("short", short_file)};
    Trigger(form, "OpenGainTable1");
    QCOMPARE(Fields(form), (QStringList{"7", "6", "3", "4", "5"}));
    QVERIFY(!Bar(form, 5)->isEnabled());
    QVERIFY(Bar(form, 5)->toolTip().startsWith(QStringLiteral("beyond the end of this")));
    QVERIFY(Bar(form, 1)->isEnabled());
    QTest::keyClick(Bar(form, 5), Qt::Key_Right);
    QCOMPARE(Field(form, 5)->text(), QStringLiteral("5"));
    Save(fixture, folder.Path("saved"));
    QCOMPARE(folder.Read("saved"), ToQByteArray(short_file));
  }

  void cancelAndFailureKeepTheWindowAsItWas() {
    AppFixture fixture;
    TestFolder folder;
    // A directory stands where a file is to be saved later, which makes that save fail.
    QDir().mkdir(folder.Path("folder"));
    gain::GainTableEditor* form = ShowEditor(fixture, std::nullopt);
    QVERIFY(!Find<QAction>(form, "SaveGainTable1")->isEnabled());  // nothing read yet

    const Bytes file = GainFile({1, 2, 3, 4, 5});
    // One answer for each of the three triggers below: a good file, a cancelled dialog and a path
    // that does not exist.
    fixture.dialogs->paths = {folder.Write("gain_table.bin", file), std::nullopt,
                              folder.Path("missing")};
    Trigger(form, "OpenGainTable1");
    Trigger(form, "OpenGainTable1");
    Trigger(form, "OpenGainTable1");
    QCOMPARE(Fields(form), (QStringList{"1", "2", "3", "4", "5"}));
    const auto messages = fixture.dialogs->Messages();
    // Cancelling is silent; the single message comes from the missing file.
    QCOMPARE(messages.size(), std::size_t{1});
    QVERIFY(messages[0].text.startsWith(
        QStringLiteral("Could not read %1: ").arg(folder.Path("missing"))));

    // The failed save adds the second message. The save after it still writes the loaded bytes, so
    // the failure cost no data.
    Save(fixture, folder.Path("folder"));
    QCOMPARE(fixture.dialogs->Messages().size(), std::size_t{2});
    Save(fixture, folder.Path("saved"));
    QCOMPARE(folder.Read("saved"), ToQByteArray(file));
  }
};

// The moc include has to follow the class, because Q_OBJECT is used in a source file and not in a
// header.
FERROWYN_TEST_MAIN(GainWindowTest)
#include "gain_window_test.moc"
