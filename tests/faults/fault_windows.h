#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <vector>

#include "tests/support/gui_test.h"
#include "tests/support/test_files.h"

class QWidget;

namespace faults {

// All windows with scripted dialogs, a folder for the files they read before a fault and a
// folder in which each fault is built, so that its listing shows only what the fault left.
struct Session {
  testing_support::AppFixture fixture;
  testing_support::TestFolder inputs;
  testing_support::TestFolder targets;

  testing_support::ScriptedDialogs& Dialogs() { return *fixture.dialogs; }
  app::FormSet& Forms() { return *fixture.forms; }
};

// One editor save or record write, driven through its window as a user would.
struct Writer {
  const char* label;
  QString file_name;  // the name its save (or open) dialog proposes
  // The outer display text switches its feature on by changing byte 39 of an existing
  // 004a_0001.seem in place; every other writer replaces its file whole.
  bool patches_in_place = false;
  // Brings the window to a state worth saving: a file read, a control changed, a text typed.
  std::function<void(Session&)> prepare;
  // Runs the command, answering its dialogs with `target` for the file it writes.
  std::function<void(Session&, const QString& target)> run;
};

// Every editor save and record writer of the program.
const std::vector<Writer>& Writers();

// The file an in-place patch is run on: 64 bytes, byte 39 (the switch) not yet 1.
QByteArray PatchTargetBytes();
inline constexpr std::size_t kPatchOffset = 39;

// What a reader shows for a file that it does not refuse.
enum class ReadResult {
  Refused,           // a message names the file; the window keeps what it held
  EmptiesBuffer,     // Length becomes 0; the buffer's bytes and the controls stay, a save writes
                     // nothing
  CompletesFromNew,  // the file's bytes, then the rest of a new scheme's image
  ShowsEmptyText,    // the current text field shows the empty text
};

// One editor that reads a file.
struct Reader {
  const char* label;
  QString file_name;
  std::size_t capacity;
  ReadResult empty_file;
  ReadResult one_byte_over;
  // The menu editor empties its tree before it asks for a file, whatever the read then does.
  bool open_empties_tree = false;
  QByteArray good;  // a file it reads in full
  std::function<QWidget*(Session&)> window;
  // Runs the read with `path` answered in the open dialog.
  std::function<void(Session&, const QString& path)> read;
  // Saves what the window holds to `target`; none for the outer display text, which writes
  // records of its own and never the file it read.
  std::function<void(Session&, const QString& target)> save;
};

// Every editor that reads a file.
const std::vector<Reader>& Readers();

// What a window shows, control by control, to compare before and after a fault. With
// `without_tree_items`, trees are rendered as empty.
QStringList WindowState(QWidget* window, bool without_tree_items = false);

}  // namespace faults
