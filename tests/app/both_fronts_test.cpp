#include <QRandomGenerator>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/colour_scheme.h"
#include "editors/scheme_window.h"
#include "editors/startup_options_window.h"
#include "editors/feature_editor.h"
#include "formats/kinds.h"
#include "editors/gain_window.h"
#include "editors/menu_window.h"
#include "tests/cli/run_tool.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"
#include "toolkit/editor_window.h"

using testing_support::AppFixture;
using testing_support::RunTool;
using testing_support::TestFolder;
using testing_support::Trigger;

namespace {

// A kind as both fronts reach it: its editor, the command that reads and writes it, and one
// edit made the same way on each.
struct Front {
  const char* name;
  std::function<toolkit::EditorWindow*(AppFixture&)> editor;
  const char* save_action;
  std::size_t typical_length;
  QStringList command;  // FILE and -o OUT are added
  const char* key;
  formats::Value value;
  QStringList edit;  // the same change as options of the command
};

std::vector<Front> Fronts() {
  return {
      {"features",
       [](AppFixture& f) -> toolkit::EditorWindow* { return f.forms->Form3; },
       "Saveseemfile1",
       122,
       {"features"},
       "engineering-menu",
       true,
       {"--on", "engineering-menu"}},
      {"options",
       [](AppFixture& f) -> toolkit::EditorWindow* { return f.forms->Form8; },
       "Saveseemfile1",
       449,
       {"options"},
       "custom-outer-lcd-text",
       true,
       {"--on", "custom-outer-lcd-text"}},
      {"gain",
       [](AppFixture& f) -> toolkit::EditorWindow* { return f.forms->Form5; },
       "SaveGainTable1",
       79,
       {"gain"},
       "speakerphone-volume",
       std::int64_t{6},
       {"--set", "3=6"}},
      {"menu",
       [](AppFixture& f) -> toolkit::EditorWindow* { return f.forms->Form9; },
       "Savemmaucp1",
       10 + 22 * 5,
       {"menu"},
       "menu.1.name",
       std::string("Games"),
       {"--rename", "1=Games"}},
      {"scheme",
       [](AppFixture& f) -> toolkit::EditorWindow* { return f.forms->Form10; },
       "Savecolorscheme1",
       colours::kSchemeSize,
       {"scheme"},
       "colour.background-color-messages",
       std::string("#123456"),
       {"--colour", "1=#123456"}},
  };
}

QByteArray Random(std::size_t size, QRandomGenerator& random) {
  QByteArray bytes(static_cast<qsizetype>(size), '\0');
  for (char& byte : bytes) byte = static_cast<char>(random.bounded(256));
  return bytes;
}

}  // namespace

// Every kind's edge files go through the window and through seemtool: both refuse the same
// files, and for the others an unedited save and one edit give the same bytes on both fronts,
// whatever the window had open before.
class BothFrontsTest : public QObject {
  Q_OBJECT

 private slots:
  void edgeFilesSaveTheSameBytes() {
    QRandomGenerator random(2026);
    for (const Front& front : Fronts()) {
      const formats::Format& format = *formats::FormatNamed(front.name);
      const std::size_t capacity = format.Capacity();
      const std::vector<std::pair<const char*, QByteArray>> files = {
          {"empty", QByteArray()},
          {"short", Random(front.typical_length / 2, random)},
          {"typical", Random(front.typical_length, random)},
          {"at the capacity", Random(capacity, random)},
          {"one past the capacity", Random(capacity + 1, random)},
          {"random", Random(1 + random.bounded(static_cast<int>(capacity)), random)},
      };
      AppFixture fixture;
      toolkit::EditorWindow* editor = front.editor(fixture);
      int refused = 0, saved = 0, edited_both = 0;
      for (const auto& [label, bytes] : files) {
        const std::string what = std::string(front.name) + ", " + label;
        TestFolder folder;
        // A different file first, so that nothing of it may reach what is saved next.
        fixture.dialogs->answers = {true, true};
        editor->OpenPath(folder.Write("before", Random(front.typical_length, random)));
        const QString file = folder.Write("file", bytes);
        fixture.dialogs->asked.clear();
        editor->OpenPath(file);
        const auto command = [&](const QStringList& edit, const QString& out) {
          return RunTool(front.command + QStringList{file} + edit + QStringList{"-o", out});
        };
        const auto tool = command({}, folder.Path("tool"));
        if (!fixture.dialogs->Messages().empty()) {
          QVERIFY2(tool.exit_code == 1, what.c_str());  // both refuse it
          QVERIFY2(!folder.Exists("tool"), what.c_str());
          ++refused;
          continue;
        }
        QVERIFY2(tool.exit_code == 0, (what + ": " + tool.err).c_str());
        fixture.dialogs->paths = {folder.Path("window")};
        Trigger(editor, front.save_action);
        QVERIFY2(folder.Read("window") == folder.Read("tool"), what.c_str());
        // Unedited, every byte goes back as read; a short scheme is completed.
        if (front.name != std::string("scheme") || bytes.size() == 304) {
          QVERIFY2(folder.Read("window") == bytes, what.c_str());
        }
        ++saved;

        const formats::Field field = editor->FieldOf(front.key);
        const std::string refusal = editor->SetField(field, front.value);
        const auto edited = command(front.edit, folder.Path("tool-edited"));
        if (field.offset >= editor->Document().Length()) {
          // Past the end of the file each front answers by what its control shows there (the
          // window's buffer keeps what the file before left), and neither changes a byte.
          QVERIFY2(edited.exit_code != 0 || folder.Read("tool-edited") == bytes, what.c_str());
          QVERIFY2(QByteArray(reinterpret_cast<const char*>(editor->Document().Bytes().data()),
                              static_cast<int>(editor->Document().Bytes().size())) == bytes,
                   what.c_str());
          continue;
        }
        QVERIFY2(refusal.empty() == (edited.exit_code == 0), (what + ": " + edited.err).c_str());
        if (!refusal.empty()) continue;
        fixture.dialogs->paths = {folder.Path("window-edited")};
        Trigger(editor, front.save_action);
        QVERIFY2(folder.Read("window-edited") == folder.Read("tool-edited"), what.c_str());
        QVERIFY2(editor->Document().Get(editor->FieldOf(front.key)) == front.value, what.c_str());
        ++edited_both;
      }
      // Each kind met a file both refuse, files both save, and edits both make.
      QVERIFY2(refused > 0 && saved > 0 && edited_both > 0, front.name);
    }
  }
};

FERROWYN_TEST_MAIN(BothFrontsTest)
#include "both_fronts_test.moc"
