#pragma once

#include <QKeySequence>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "formats/document.h"
#include "formats/format.h"
#include "seemio/changes.h"
#include "seemio/file_session.h"
#include "toolkit/window.h"

class QAction;
class QMenu;
class QUndoStack;

namespace toolkit {
class ChangesPanel;
class ChecksBar;
}  // namespace toolkit

namespace toolkit {

// What every file editor does the same way: it holds one document of its kind and the file
// session it was read from; its File menu, the open step (ask, read through the session,
// show under the refresh guard, report a failure), the save step (check what will be
// written, ask, save through the session, report), the title with its modified marker, undo,
// drops and the Changes panel. An editor adds its controls and binds them to the document.
class EditorWindow : public Window {
  Q_OBJECT

 public:
  const formats::Format& Kind() const { return document_.Kind(); }
  // The bytes being edited; controls read and change them through its fields.
  const formats::Document& Document() const { return document_; }

  // The file last read or saved; empty before either, and again for a new file.
  QString FilePath() const;
  // Its folder, where the file dialogs open; empty (the working directory) before.
  QString FileFolder() const;
  // True once a file was read or saved: what the editor holds came from a file.
  bool HasFile() const { return session_.HasFile(); }
  // The length of the file held.
  std::size_t FileLength() const { return document_.Length(); }

  // True when what a save would write differs from the file as last read or saved.
  bool IsModified() const;
  // The name of the file for a question ("0032_0001.seem"); the proposed name before any.
  QString ShownFileName() const;

  // Sets a field as the user's change, one step that undo takes back; consecutive steps with
  // the same non-zero `merge` key become one (a slider being dragged). Gives why not, changing
  // nothing, when the field cannot take the value.
  std::string SetField(const formats::Field& field, const formats::Value& value, int merge = 0);
  // The field of this key in the document.
  formats::Field FieldOf(std::string_view key) const;
  // One bit of the document changed by the user, as the bit setting dialog does.
  void SetBit(std::size_t offset, int bit, bool on);

  QUndoStack* UndoStack() const { return undo_; }
  // Null until the window's controls are built.
  ChangesPanel* Panel() const { return panel_; }
  // The rows of the Changes panel, in the window's words.
  std::vector<seemio::Change> CurrentChanges() const;

  // The open step: ask before unsaved changes are lost, ask for a file, read it, show it; a
  // failure is reported and changes nothing. Cancelling stays silent.
  void OpenFile();
  // Shows the window without its show step and reads `path` as the open step would after
  // its dialog: for a file named on the command line or dropped on the window.
  void OpenPath(const QString& path);
  // The save step: a value that cannot be stored is reported before the dialog; the file is
  // replaced atomically.
  void SaveFile();
  // Writes the file as text (every field by its key, and the other bytes), as seemtool export
  // does, to a file the user chooses.
  void ExportSettings();
  // Reads a patch (what seemtool diff --json prints) and makes its changes as one step undo
  // takes back, showing them in the Changes panel; nothing is saved until Save. A patch that
  // does not match says which fields, as seemtool apply does, and changes nothing.
  void ApplyPatchFile();

  // The bar of checks above the controls; null until the window is built.
  ChecksBar* Checks() const { return checks_; }

  // How an editor finds the editor of another kind, to offer a file that looks like one;
  // start-up sets it.
  using EditorFinder = std::function<EditorWindow*(const formats::Format& kind)>;
  static void SetEditorFinder(EditorFinder finder);

 signals:
  // The document changed: a user's change, a file read, undo or redo.
  void DocumentChanged();

 protected:
  EditorWindow(const QString& name, const QString& caption, const formats::Format& format);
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

  // Disables `control` while the field's byte lies at or beyond the end of the file held,
  // with a tooltip that says why. The Changes panel's rows of the field, and of its bits,
  // focus it.
  void TieToField(QWidget* control, const formats::Field& field);

  // -- What each editor supplies.
  // Sets the controls from the document; runs with the refresh guard raised.
  virtual void ShowFile() = 0;
  // Throws for a value typed into a control that the document cannot hold yet (an extra
  // that is not an integer); runs before every save.
  virtual void CheckEdits() const {}

  // The editor holds a new file of its kind: no file is its own, and the baseline and the
  // history start again from it.
  void StartNewFile();
  // Asks before unsaved changes are lost; true when there are none or the user lets them go.
  bool MayDiscardChanges();
  // The open step's own work once unsaved changes may go, before the dialog: whatever the
  // dialog's outcome, it has been done.
  virtual void BeforeRead() {}

  // A file dropped on the window is read as the open command reads it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  // Runs ShowFile with the guard raised. Control handlers do nothing while Refreshing().
  void Refresh();
  bool Refreshing() const { return refreshing_; }

  // The file session of the file shown, for a window that writes more than one file.
  seemio::FileSession& Session() { return session_; }

 private:
  class StateStep;
  void ReadPath(const QString& path);
  void RecordChange(const QString& what, int merge);
  // An undo step's name: the Changes panel's row where the step changes one, else `what`.
  QString StepName(const QString& what, std::span<const std::uint8_t> before,
                   std::span<const std::uint8_t> after) const;
  void ApplyState(std::span<const std::uint8_t> state);
  void ResetHistory();
  void ContentChanged();
  void UpdateTitle();
  void UpdateTiedControls();
  QWidget* ControlFor(const seemio::Change& change) const;
  // Shows in the checks bar what the checks find in `bytes`, for a file named as `path`, and
  // whether it looks like another kind.
  void ShowChecks(const QString& path, std::span<const std::uint8_t> bytes);

  struct TiedControl {
    QWidget* control;
    std::string key;
    std::size_t offset;
    std::vector<int> bits;
  };

  formats::Document document_;
  seemio::FileSession session_;
  QString caption_;
  bool refreshing_ = false;
  bool save_before_file_ = false;
  QAction* save_action_ = nullptr;
  std::vector<TiedControl> tied_;
  QUndoStack* undo_;
  std::vector<std::uint8_t> state_;  // as after the last step taken down
  ChangesPanel* panel_ = nullptr;
  QAction* changes_action_ = nullptr;
  ChecksBar* checks_ = nullptr;
  QString offered_path_;  // the file the checks bar offers to open in another editor
  EditorWindow* offered_editor_ = nullptr;
};

}  // namespace toolkit
