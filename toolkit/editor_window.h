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
#include "formats/document_file.h"
#include "formats/format.h"
#include "seemio/changes.h"
#include "toolkit/window.h"

class QAction;
class QMenu;

namespace toolkit {
class Binder;
class ChangesPanel;
class ChecksBar;
}  // namespace toolkit

namespace toolkit {

// What every file editor does the same way: its File, Edit and View menus and its layout
// (the Changes panel beside the controls, the checks bar above them), the open step (ask,
// read, report a failure) and the save step (check, ask, save, report), the title with its
// modified marker, and drops. The document, its history and the file it came from are a
// formats::DocumentFile; the controls are tied to the document's fields by a Binder; every
// view (controls, title, Changes panel, checks bar) updates from the document's one notice.
class EditorWindow : public Window {
  Q_OBJECT

 public:
  const formats::Format& Kind() const { return file_.Kind(); }
  // The bytes being edited; controls read and change them through its fields.
  const formats::Document& Document() const { return file_.Doc(); }
  formats::DocumentFile& File() { return file_; }

  // The file last read or saved; empty before either, and again for a new file.
  QString FilePath() const;
  // Its folder, where the file dialogs open; empty (the working directory) before.
  QString FileFolder() const;
  // True once a file was read or saved: what the editor holds came from a file.
  bool HasFile() const { return file_.HasFile(); }
  // The length of the file held.
  std::size_t FileLength() const { return Document().Length(); }

  // True when what a save would write differs from the file as last read or saved, or a
  // control holds a text its field cannot take yet.
  bool IsModified() const;
  // The name of the file for a question ("0032_0001.seem"); the proposed name before any.
  QString ShownFileName() const;

  // Sets a field as the user's change, one step that undo takes back; consecutive steps with
  // the same non-zero `merge` key become one. Gives why not, changing nothing, when the field
  // cannot take the value.
  std::string SetField(const formats::Field& field, const formats::Value& value, int merge = 0);
  // The field of this key in the document.
  formats::Field FieldOf(std::string_view key) const;
  // One bit of the document changed by the user, as the bit setting dialog does.
  void SetBit(std::size_t offset, int bit, bool on);

  // Null until the window's controls are built.
  ChangesPanel* Panel() const { return panel_; }
  // The rows of the Changes panel, in the window's words.
  std::vector<seemio::Change> CurrentChanges() const;
  // The bar of checks above the controls; null until the window is built.
  ChecksBar* Checks() const { return checks_; }
  Binder& Binding() const { return *binder_; }

  // The open step: ask before unsaved changes are lost, ask for a file, read it, show it; a
  // failure is reported and changes nothing. Cancelling stays silent.
  void OpenFile();
  // Shows the window without its show step and reads `path` as the open step would after
  // its dialog: for a file named on the command line, dropped on the window, or chosen in
  // Open Recent. `handset`, where given, names the handset's folder the file was opened from
  // (the handset folder window), which the title then shows.
  void OpenPath(const QString& path, const QString& handset = {});
  // The save step: a value that cannot be stored is reported before the dialog; the file is
  // replaced atomically. True when the file was written; false when the user cancelled or
  // kept the file, or the save failed (which is reported).
  bool SaveFile();
  // Writes the file as text (every field by its key, and the other bytes), as seemtool export
  // does, to a file the user chooses.
  void ExportSettings();
  // Reads a patch (what seemtool diff --json prints) and makes its changes as one step undo
  // takes back, showing them in the Changes panel; nothing is saved until Save. A patch that
  // does not match says which fields, as seemtool apply does, and changes nothing.
  void ApplyPatchFile();
  // Writes what seemtool diff --json prints for the file as read against the document as
  // edited: a patch that carries the edits to another handset's file.
  void SaveChangesAsPatch();

  // How an editor finds the editor of another kind, to offer a file that looks like one;
  // start-up sets it.
  using EditorFinder = std::function<EditorWindow*(const formats::Format& kind)>;
  static void SetEditorFinder(EditorFinder finder);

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

  formats::Document& MutableDocument() { return file_.Doc(); }
  // Calls `observer` at each notice of the document while the window lives.
  void OnDocument(formats::Document::Observer observer);

  // Throws for a value typed into a control that the document cannot hold yet (an extra
  // that is not an integer); runs before every save.
  virtual void CheckEdits() const {}
  // Moves the focus to the control of a change's field, from the Changes panel or the checks
  // bar; false when no control shows it.
  virtual bool FocusField(const seemio::Change& change);

  // The editor holds a new file of its kind: no file is its own, and the baseline and the
  // history start again from it.
  void StartNewFile();
  // Asks before unsaved changes are lost; true when there are none or the user lets them go.
  bool MayDiscardChanges();
  // The open step's own work once unsaved changes may go, before the dialog: whatever the
  // dialog's outcome, it has been done.
  virtual void BeforeRead() {}

  // Closing a window that holds unsaved changes asks at once: Save saves as Save does (and a
  // save cancelled or failed keeps the window open), Discard drops them, Cancel keeps the
  // window open with them.
  void closeEvent(QCloseEvent* event) override;
  // A file dropped on the window is read as the open command reads it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ReadPath(const QString& path, const QString& handset = {});
  // A file read or saved: first in Open Recent.
  void NoteFile(const QString& path) const;
  void DocumentChanged();
  void UpdateTitle();
  void UpdateHistoryCommands();
  void ShowChanges();
  QWidget* ControlFor(const seemio::Change& change) const;
  // Shows in the checks bar what the checks find in the document, for the file read or
  // saved last.
  void ShowChecks();
  // Whether the file read or about to be saved at `path`, of `size` bytes, looks like another
  // kind; the checks bar offers its editor.
  void OfferOtherKind(const QString& path, std::size_t size);

  formats::DocumentFile file_;
  Binder* binder_;
  std::vector<int> observers_;
  QString caption_;
  bool save_before_file_ = false;
  QAction* save_action_ = nullptr;
  QAction* undo_action_ = nullptr;
  QAction* redo_action_ = nullptr;
  ChangesPanel* panel_ = nullptr;
  QAction* changes_action_ = nullptr;
  ChecksBar* checks_ = nullptr;
  QString handset_;         // the handset's folder the file came from, where it did
  QString handset_folder_;  // and where that folder is
  QString checked_name_;    // the file name the checks speak of
  QString offer_;           // the checks bar's offer of another editor, as shown
  QString offered_path_;    // the file the checks bar offers to open in another editor
  EditorWindow* offered_editor_ = nullptr;
};

}  // namespace toolkit
