#pragma once

#include <QKeySequence>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "seemio/baseline.h"
#include "seemio/changes.h"
#include "toolkit/window.h"

class QAction;
class QMenu;
class QUndoStack;

namespace toolkit {
class ChangesPanel;
}

namespace toolkit {

// What every file editor does the same way: its File menu, the open step (ask, read through
// the file layer, show under the refresh guard, report a failure), the save step (check what
// will be written, ask, make sure the file on disk is still the one read, write, report), and
// the file it last read or saved. An editor adds its controls, its binding to its model and
// its own rules.
class EditorWindow : public Window {
  Q_OBJECT

 public:
  // The file last read or saved; empty before either.
  const QString& FilePath() const { return file_path_; }
  // Its folder, where the file dialogs open; empty (the working directory) before.
  QString FileFolder() const;
  // True once a file was read or saved: what the editor holds came from a file.
  bool HasFile() const { return has_file_; }
  // The length of the file last read or saved.
  std::size_t FileLength() const { return file_length_; }

  // True when what a save would write differs from the file as last read or saved.
  bool IsModified() const;
  // The name of the file for a question ("0032_0001.seem"); the proposed name before any.
  QString ShownFileName() const;

  // Takes down a user's change to the model as one step that undo takes back. Consecutive
  // steps with the same non-zero `merge` key become one (a slider being dragged).
  void RecordChange(const QString& what, int merge = 0);
  QUndoStack* UndoStack() const { return undo_; }
  // Null until the window's controls are built.
  ChangesPanel* Panel() const { return panel_; }
  // The rows of the Changes panel, in the window's words.
  std::vector<seemio::Change> CurrentChanges() const;

  // The open step: ask for a file, read it, show it; a failure is reported and changes
  // nothing. Cancelling stays silent.
  void OpenFile();
  // Shows the window without its show step and reads `path` as the open step would after
  // its dialog: for a file named on the command line or dropped on the window.
  void OpenPath(const QString& path);
  // The save step: a value that cannot be stored is reported before the dialog; the file is
  // replaced atomically.
  void SaveFile();

 protected:
  EditorWindow(const QString& name, const QString& caption, QString file_name);
  ~EditorWindow() override;

  // The Changes panel, then the editor's own menus and controls.
  void BuildContent() final;
  virtual void BuildEditor() = 0;

  // One command of the File menu: the open or save step, or the editor's own.
  struct FileCommand {
    enum Kind { Open, Save, Own };
    const char* object_name;
    QString caption;
    Kind kind;
    std::function<void()> own = {};
    // Open and Save take the standard keys; an editor's own command may name one.
    QKeySequence key = {};
  };
  QMenu* AddFileMenu(const QString& caption, std::initializer_list<FileCommand> commands);
  // Save is disabled until a file is read, so an empty buffer is never written over a file;
  // an editor that holds a valid file from the start enables it here.
  void EnableSaveBeforeFile();

  // Disables `control` while its byte lies at or beyond the end of the file read, with a
  // tooltip that says why. The Changes panel's rows of that byte (and bit) focus it.
  void TieToByte(QWidget* control, std::size_t offset, int bit = -1);

  // -- What each editor supplies.
  // The largest file it takes, and the words that refuse a larger one (empty: the default).
  virtual std::size_t ReadLimit() const = 0;
  virtual QString LimitText() const { return {}; }
  // Runs first in the open step, also when the dialog is then cancelled.
  virtual void BeforeOpen() {}
  // Runs once the user has chosen a file to read, before it is read.
  virtual void PathChosen(const QString& /*path*/) {}
  // Takes the bytes read from `path` into the model. Throws to refuse them, changing nothing.
  virtual void TakeFile(const QString& path, std::span<const std::uint8_t> bytes) = 0;
  // Sets the controls from the model; runs with the refresh guard raised.
  virtual void ShowFile() = 0;
  // The bytes a save writes; throws for a value that cannot be stored.
  virtual std::vector<std::uint8_t> BytesToSave() const { return {}; }
  // The editor's whole state, taken before and after each change for undo and redo, and
  // put back; RestoreState runs with the refresh guard raised and shows what it restores.
  virtual std::vector<std::uint8_t> State() const { return {}; }
  virtual void RestoreState(std::span<const std::uint8_t> /*state*/) {}
  // What differs between two versions of the file, in the window's words.
  virtual std::vector<seemio::Change> Changes(std::span<const std::uint8_t> /*before*/,
                                              std::span<const std::uint8_t> /*after*/) const {
    return {};
  }
  // The control that shows a changed field; by default the one tied to its byte and bit.
  virtual QWidget* ControlFor(const seemio::Change& change) const;

  // What the editor holds is now a new file's (the colour scheme's New): the baseline and
  // the history start again from it.
  void StartAfresh();
  // Updates the title, the modified marker and the Changes panel after any change.
  void ContentChanged();

  // A file dropped on the window is read as the open command reads it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  // Runs ShowFile with the guard raised. Control handlers do nothing while Refreshing().
  void Refresh();
  bool Refreshing() const { return refreshing_; }

  // Before a write replaces `path`: when it is the file that was read and another program
  // has changed it since, asks whether to replace it. False when the user cancels or the
  // check itself failed (reported).
  bool ConfirmReplace(const QString& path);
  // Tells the editor that it wrote `bytes` to `path` by a write of its own.
  void NoteWritten(const QString& path, std::span<const std::uint8_t> bytes);

 private:
  void ReadPath(const QString& path);
  bool MayDiscardChanges();
  void ApplyState(std::span<const std::uint8_t> state);
  void ResetHistory();
  void UpdateTitle();
  class StateStep;
  void Settle(const QString& path, std::span<const std::uint8_t> bytes, bool read);
  void UpdateTiedControls();

  struct TiedControl {
    QWidget* control;
    std::size_t offset;
    int bit;
  };

  QString file_name_;
  QString file_path_;
  std::size_t file_length_ = 0;
  bool has_file_ = false;
  // The file that was read, as it was read, or as this editor last saved over it.
  QString read_path_;
  std::vector<std::uint8_t> read_bytes_;
  bool refreshing_ = false;
  bool save_before_file_ = false;
  QAction* save_action_ = nullptr;
  std::vector<TiedControl> tied_;
  QString caption_;
  seemio::Baseline baseline_;
  QUndoStack* undo_;
  std::vector<std::uint8_t> state_;  // as after the last step taken down
  bool state_known_ = false;
  ChangesPanel* panel_ = nullptr;
  QAction* changes_action_ = nullptr;
};

}  // namespace toolkit
