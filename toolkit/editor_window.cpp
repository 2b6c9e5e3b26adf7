/*
 * Runs a window that edits one file through a document, with undo, a list of changes, file checks
 * and patches. Controls write through binder_ or SetBit to the document in file_, whose notices
 * come back to DocumentChanged and refresh the title, history commands, changes panel and checks.
 * Reading and saving go through ReadPath and SaveFile, which also keep the checked name, the
 * handset and the offer of another editor in step with the file. The document may change before
 * the content or the menus exist, so the refresh methods test their widgets first.
 */
#include "toolkit/editor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "formats/checks.h"
#include "formats/kinds.h"
#include "formats/patch.h"
#include "formats/read_file.h"
#include "formats/text_form.h"
#include "render/stand_ins.h"
#include "toolkit/binder.h"
#include "toolkit/changes_panel.h"
#include "toolkit/checks_bar.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/error_report_text.h"
#include "toolkit/file_steps.h"
#include "toolkit/recent_files.h"

namespace toolkit {
namespace {

// One finder shared by all editor windows. It is empty until SetEditorFinder is called, so callers
// test it before they call it.
EditorWindow::EditorFinder& Finder() {
  static EditorWindow::EditorFinder finder;
  return finder;
}

const QStringList& TextFilters() {
  static const QStringList filters =
      FileFilters(QStringLiteral("Settings as text"), {QStringLiteral("*.json")});
  return filters;
}

// Where the dialogs of patches start: the folder a patch was last applied from or saved to.
const QString kPatches = QStringLiteral("Patches");

}  // namespace

void EditorWindow::SetEditorFinder(EditorFinder finder) { Finder() = std::move(finder); }

// binder_ is built on the document inside file_, so file_ must stay declared before binder_ in the
// class, whatever order this list has.
EditorWindow::EditorWindow(const QString& name, const QString& caption,
                           const formats::Format& format)
    : Window(name, caption),
      file_(format),
      binder_(new Binder(file_.Doc(), this)),
      caption_(caption) {
  setAcceptDrops(true);
  OnDocument([this](const formats::Document::Notice&) { DocumentChanged(); });
  // Typed text that cannot be stored does not reach the document, yet IsModified counts it, so the
  // title needs this signal as well as the document's notices.
  connect(binder_, &Binder::PendingChanged, this, [this] { UpdateTitle(); });
}

// The views go with the window; what the document says as it goes must not reach them.
EditorWindow::~EditorWindow() {
  // Observers stop first. The binder is then deleted by hand while file_ is still alive; left to
  // Qt as a child of the window, it would outlive the document it was built on.
  for (const int id : observers_) file_.Doc().StopObserving(id);
  delete binder_;
}

// Registers an observer for the life of the window: its id goes into observers_, which the
// destructor uses to end the observation.
void EditorWindow::OnDocument(formats::Document::Observer observer) {
  observers_.push_back(file_.Doc().Observe(Guarded(std::move(observer))));
}

void EditorWindow::BuildContent() {
  panel_ = new ChangesPanel(this);
  // Hidden until the Changes command is switched on. An explicit hide also keeps the panel hidden
  // when the window itself is shown.
  panel_->setVisible(false);
  panel_->on_select = [this](const seemio::Change& change) { FocusField(change); };
  AddSidePanel(panel_);
  checks_ = new ChecksBar(this);
  // The checks name a field by its key alone. Adding the field's offset lets ControlFor fall back
  // to another control of the same byte when the key has no control.
  checks_->on_field = [this](const std::string& key) {
    seemio::Change change;
    change.key = key;
    if (const std::optional<formats::Field> field = Document().Find(key)) {
      change.offset = field->offset;
    }
    FocusField(change);
  };
  checks_->on_offer = [this] {
    if (offered_editor_) offered_editor_->OpenPath(offered_path_);
  };
  AddTopBar(checks_);
  // "Saved FILE" stays until the next edit or read.
  StatusBar();
  OnDocument([this](const formats::Document::Notice& notice) {
    if (notice.event != formats::Document::Event::kSaved) StatusBar()->clearMessage();
  });
  binder_->on_refused = [](const formats::Field& field, const std::string& refusal) {
    ShowErrorReport(QString::fromStdString(field.label + " " + refusal));
  };
  // The editor's own part comes after the panel, the checks bar and the refusal callback are in
  // place, and the DocumentChanged below then brings the views up to date.
  BuildEditor();
  DocumentChanged();
}

// Builds the File, Edit and View menus and returns File, whose entries follow the order of
// `commands`. The actions that change state later are kept in members, for UpdateHistoryCommands,
// ReadPath, SaveFile and ApplyPatchFile to use.
QMenu* EditorWindow::AddFileMenu(const QString& caption,
                                 std::initializer_list<FileCommand> commands) {
  QMenu* menu = MenuBar()->addMenu(caption);
  menu->setObjectName(QStringLiteral("File1"));
  // Edit and View follow File.
  QMenu* edit = MenuBar()->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("EditMenu"));
  undo_action_ = edit->addAction(QStringLiteral("&Undo"));
  undo_action_->setObjectName(QStringLiteral("Undo"));
  undo_action_->setShortcut(QKeySequence::Undo);
  connect(undo_action_, &QAction::triggered, this, Guarded([this] { file_.Doc().Undo(); }));
  redo_action_ = edit->addAction(QStringLiteral("&Redo"));
  redo_action_->setObjectName(QStringLiteral("Redo"));
  redo_action_->setShortcut(QKeySequence::Redo);
  connect(redo_action_, &QAction::triggered, this, Guarded([this] { file_.Doc().Redo(); }));
  QMenu* view = MenuBar()->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("ViewMenu"));
  changes_action_ = view->addAction(QStringLiteral("&Changes"));
  changes_action_->setObjectName(QStringLiteral("ShowChanges"));
  changes_action_->setCheckable(true);
  changes_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  // The panel is made visible before it is filled, because ShowChanges skips a hidden one. In the
  // other order it would open with old content.
  connect(changes_action_, &QAction::toggled, this, [this](bool on) {
    panel_->setVisible(on);
    if (on) ShowChanges();
  });
  for (const FileCommand& command : commands) {
    QAction* action = menu->addAction(command.caption);
    action->setObjectName(QString::fromUtf8(command.object_name));
    std::function<void()> run;
    switch (command.kind) {
      case FileCommand::Open:
        run = [this] { OpenFile(); };
        action->setShortcut(QKeySequence::Open);
        // The files this editor read or saved last, right below Open.
        AddRecentMenu(menu, objectName(),
                      [this](const RecentFile& recent) { OpenPath(recent.path); });
        break;
      case FileCommand::Save:
        run = [this] { SaveFile(); };
        action->setShortcut(QKeySequence::Save);
        save_action_ = action;
        // Save stays off until there is a file, unless EnableSaveBeforeFile was called. That
        // method works on either side of this one: called earlier, its flag is read here; called
        // later, it enables the kept action itself.
        action->setEnabled(save_before_file_ || HasFile());
        break;
      case FileCommand::Own:
        run = command.own;
        action->setShortcut(command.key);
        break;
    }
    connect(action, &QAction::triggered, this, Guarded(std::move(run)));
  }
  // Every editor's file can be carried as text.
  menu->addSeparator();
  QAction* export_settings = menu->addAction(QStringLiteral("E&xport Settings\u2026"));
  export_settings->setObjectName(QStringLiteral("ExportSettings"));
  connect(export_settings, &QAction::triggered, this, Guarded([this] { ExportSettings(); }));
  QAction* apply_patch = menu->addAction(QStringLiteral("Apply &Patch\u2026"));
  apply_patch->setObjectName(QStringLiteral("ApplyPatch"));
  connect(apply_patch, &QAction::triggered, this, Guarded([this] { ApplyPatchFile(); }));
  QAction* save_patch = menu->addAction(QStringLiteral("Save Chan&ges as Patch\u2026"));
  save_patch->setObjectName(QStringLiteral("SaveChangesAsPatch"));
  connect(save_patch, &QAction::triggered, this, Guarded([this] { SaveChangesAsPatch(); }));
  AddCloseAndQuit(menu);
  // Gives Undo and Redo their first state, as no notice need come before the menu is opened.
  UpdateHistoryCommands();
  return menu;
}

QString EditorWindow::FilePath() const {
  return HasFile() ? QString::fromStdString(seemio::PathToUtf8(file_.Path())) : QString();
}

// An empty result means there is no file; the file dialogs then start in the working directory.
QString EditorWindow::FileFolder() const {
  const QString path = FilePath();
  return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

void EditorWindow::EnableSaveBeforeFile() {
  save_before_file_ = true;
  if (save_action_) save_action_->setEnabled(true);
}

// Settles unsaved changes before the window goes. The base class sees the event only when the
// window really closes; otherwise the event is ignored and the window stays.
void EditorWindow::closeEvent(QCloseEvent* event) {
  bool keep_open = false;
  RunGuarded([&] {
    if (!IsModified()) return;
    switch (
        AskToSave(QString::fromUtf8(kApplicationTitle),
                  QStringLiteral("Save the changes to %1 before closing?").arg(ShownFileName()))) {
      case SaveAnswer::kSave:
        // A cancelled or failed save keeps the window open, and so does a save after which
        // something still counts as modified.
        keep_open = !SaveFile() || IsModified();
        break;
      case SaveAnswer::kDiscard:
        // The file as read or saved, as if the changes had never been made.
        file_.Doc().Revert();
        break;
      case SaveAnswer::kCancel:
        keep_open = true;
        break;
    }
  });
  if (keep_open) {
    event->ignore();
    return;
  }
  Window::closeEvent(event);
}

void EditorWindow::dragEnterEvent(QDragEnterEvent* event) {
  // One window edits one file, so a drag of several files is not accepted; dropEvent tests the
  // count again for itself.
  if (DroppedFiles(event->mimeData()).size() == 1) event->acceptProposedAction();
}

void EditorWindow::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  if (files.size() != 1) return;
  // Accepted before the file is opened, since OpenPath may wait on a question about unsaved
  // changes.
  event->acceptProposedAction();
  RunGuarded([&] { OpenPath(files.front()); });
}

// Looks for the control to show for a change, from the closest match to the loosest: the control
// of its key, one whose field writes the changed bit, then the first whose field has the same
// offset. Gives null when none fits, or when the change has neither a bound key nor an offset.
QWidget* EditorWindow::ControlFor(const seemio::Change& change) const {
  if (!change.key.empty()) {
    if (QWidget* control = binder_->ControlOf(change.key)) return control;
  }
  if (!change.offset) return nullptr;
  // A bit no field shows: the control of a field that writes it, else one of its byte.
  QWidget* same_byte = nullptr;
  // For bit 3 at offset 16, a control with bits 0 and 1 of that offset is only remembered; a later
  // one with bits 2 and 3 is returned at once.
  for (const auto& [control, key] : binder_->Controls()) {
    const std::optional<formats::Field> field = Document().Find(key);
    if (!field || field->offset != *change.offset) continue;
    if (change.bit &&
        std::find(field->bits.begin(), field->bits.end(), *change.bit) != field->bits.end()) {
      return control;
    }
    if (!same_byte) same_byte = control;
  }
  return same_byte;
}

// False means the focus did not move: the change has no control, or its control is not visible at
// present.
bool EditorWindow::FocusField(const seemio::Change& change) {
  QWidget* control = ControlFor(change);
  if (!control || !control->isVisible()) return false;
  control->setFocus(Qt::OtherFocusReason);
  return true;
}

// Decides whether there is anything to lose, for the title, closing and opening. Without a
// baseline nothing counts as modified, whatever was typed. After that, pending text or an edit
// that CheckEdits rejects by throwing counts even if the document itself is unchanged.
bool EditorWindow::IsModified() const {
  if (!Document().HasBaseline()) return false;
  // A value that cannot be stored was typed: not what was read.
  if (binder_->PendingText()) return true;
  try {
    CheckEdits();
  } catch (...) {
    return true;
  }
  return Document().IsModified();
}

// Falls back to the usual name for this kind of file, so messages and suggested names have one
// before any file is read.
QString EditorWindow::ShownFileName() const {
  return HasFile() ? QFileInfo(FilePath()).fileName() : HandsetName(Kind());
}

std::vector<seemio::Change> EditorWindow::CurrentChanges() const { return Document().Changes(); }

// An unknown key throws instead of giving an empty field, so a mistyped key in an editor shows up
// at its first use.
formats::Field EditorWindow::FieldOf(std::string_view key) const {
  if (std::optional<formats::Field> field = Document().Find(key)) return *field;
  throw std::invalid_argument("this editor has no field " + std::string(key));
}

std::string EditorWindow::SetField(const formats::Field& field, const formats::Value& value,
                                   int merge) {
  return binder_->Set(field, value, merge);
}

// Goes straight to the document, not through the binder as SetField does, so it can change a bit
// that belongs to no field.
void EditorWindow::SetBit(std::size_t offset, int bit, bool on) {
  file_.Doc().SetBit(offset, bit, on);
}

// The old name and offer are cleared only after StartNew, so the checks are drawn again at the
// end; a refresh during StartNew would still have used the old ones.
void EditorWindow::StartNewFile() {
  EnsureBuilt();
  handset_.clear();
  file_.StartNew();
  checked_name_.clear();
  offer_.clear();
  ShowChecks();
}

void EditorWindow::DocumentChanged() {
  UpdateTitle();
  UpdateHistoryCommands();
  ShowChanges();
  ShowChecks();
}

void EditorWindow::ShowChanges() {
  // A hidden panel is left stale on purpose: the toggled handler in AddFileMenu fills it when it
  // is shown.
  if (panel_ && panel_->isVisible()) {
    panel_->Show(CurrentChanges(), Document().Baseline(), Document().Bytes());
  }
}

void EditorWindow::UpdateHistoryCommands() {
  // Undo and Redo are created together in AddFileMenu, so this test covers both.
  if (!undo_action_) return;
  const formats::Document& document = Document();
  // A step named "patch gain.json" gives "&Undo patch gain.json"; a step without a name leaves the
  // plain verb.
  const auto named = [](const QString& verb, const std::string& step) {
    return step.empty() ? verb : verb + QLatin1Char(' ') + ShownText(QString::fromStdString(step));
  };
  undo_action_->setEnabled(document.CanUndo());
  undo_action_->setText(named(QStringLiteral("&Undo"), document.UndoName()));
  redo_action_->setEnabled(document.CanRedo());
  redo_action_->setText(named(QStringLiteral("&Redo"), document.RedoName()));
}

void EditorWindow::UpdateTitle() {
  if (!HasFile()) {
    setWindowTitle(caption_);
  } else {
    // Control codes in the name show as stand-ins; a "[*]" in it is the name's own, not the
    // place of the modified mark, which Qt reads doubled as the text itself.
    QString name = ShownText(QFileInfo(FilePath()).fileName());
    // Opened from a handset's folder, the title says which handset's file it is.
    if (!handset_.isEmpty()) name += QStringLiteral(" of ") + ShownText(handset_);
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    // OfferOtherKind and ApplyPatchFile cut another editor's title at this same dash to get its
    // caption, so the separator must match in all three. A name "a[*].bin" arrives here as
    // "a[*][*].bin", and the final "[*]" is the real place of the mark.
    setWindowTitle(caption_ + QStringLiteral(" — ") + name + QStringLiteral("[*]"));
  }
  setWindowModified(IsModified());
}

// True means the caller may replace the content. It only asks: the changes stay in the document
// until a read succeeds, so cancelling the file dialog afterwards loses nothing.
bool EditorWindow::MayDiscardChanges() {
  if (!IsModified()) return true;
  return AskToProceed(QString::fromUtf8(kApplicationTitle),
                      QStringLiteral("Discard the unsaved changes to %1?").arg(ShownFileName()),
                      QStringLiteral("Discard"));
}

void EditorWindow::OpenFile() {
  EnsureBuilt();
  if (!MayDiscardChanges()) return;
  // Runs before the path is known, and so also when the dialog is then cancelled.
  BeforeRead();
  const std::optional<QString> path =
      AskOpenPath(HandsetName(Kind()), FileFolder(), KindFilters(Kind()));
  if (!path) return;
  ReadPath(*path);
}

// The way in for recent files, drops and the offer of another editor. The window is shown and
// raised before the question about unsaved changes, as dialogs take the active window for their
// parent.
void EditorWindow::OpenPath(const QString& path, const QString& handset) {
  if (!IsShown()) MakeVisible();
  BringToFront();
  if (!MayDiscardChanges()) return;
  ReadPath(path, handset);
}

void EditorWindow::ReadPath(const QString& path, const QString& handset) {
  EnsureBuilt();
  // A failed read returns here, with the handset, the checked name, the offer and the recent files
  // still those of the previous file.
  if (!TryFileOperation([&] { file_.Read(FsPath(path, "read")); })) return;
  handset_ = handset;
  // The folder is kept so that SaveFile can tell whether a later save still goes to the handset's
  // own folder.
  handset_folder_ = handset.isEmpty() ? QString() : QFileInfo(path).absolutePath();
  if (save_action_) save_action_->setEnabled(true);
  checked_name_ = QFileInfo(path).fileName();
  OfferOtherKind(path, file_.Session().Bytes().size());
  // The name, offer and handset are set only after the read, so a refresh made during it used the
  // old ones; the checks and the title are drawn again here.
  ShowChecks();
  UpdateTitle();
  NoteFile(path);
}

// The list is keyed by the window's object name, the same key AddRecentMenu gets in AddFileMenu.
// If the two differed, the menu would not show these files.
void EditorWindow::NoteFile(const QString& path) const { NoteRecentFile(objectName(), path); }

// Asks for a path on each save, even when the file has one. True means the file was written; false
// means the user cancelled or the write failed. A value that cannot be stored leaves by the
// exception from CheckEdits.
bool EditorWindow::SaveFile() {
  EnsureBuilt();
  // Every conversion is checked before the dialog: nothing is asked for a value that cannot
  // be stored.
  CheckEdits();
  const std::optional<QString> path =
      AskSavePath(HandsetName(Kind()), FileFolder(), KindFilters(Kind()));
  if (!path) return false;
  // What the file will hold is checked first; the checks never stop the save.
  const QString checked_before = checked_name_;
  // The checks are about to describe the new path, so the present state is copied first, to be put
  // back if nothing is written.
  const QString offer_before = offer_;
  const QString offered_path_before = offered_path_;
  EditorWindow* const offered_editor_before = offered_editor_;
  checked_name_ = QFileInfo(*path).fileName();
  OfferOtherKind(*path, Document().Length());
  ShowChecks();
  bool saved = false;
  // There are two ways to fail: the operation itself did not succeed, or it ran through and
  // SaveAsking reported that nothing was saved.
  if (!TryFileOperation([&] { saved = SaveAsking(file_, *path); }) || !saved) {
    // Nothing was written: the checks speak of the file as it was.
    checked_name_ = checked_before;
    offer_ = offer_before;
    offered_path_ = offered_path_before;
    offered_editor_ = offered_editor_before;
    ShowChecks();
    return false;
  }
  // Saved: the file now holds what the window shows. Undo may still go back past it.
  if (save_action_) save_action_->setEnabled(true);
  // Saved elsewhere, the file is no longer the handset's.
  if (QFileInfo(*path).absolutePath() != handset_folder_) handset_.clear();
  // The title follows the handset test above: a file opened from one folder and saved to another
  // loses its " of " part here.
  UpdateTitle();
  StatusBar()->showMessage(QStringLiteral("Saved %1").arg(ShownPath(*path)));
  NoteFile(*path);
  return true;
}

// Sets the offer only when the name and size look like another kind and an editor for that kind is
// found. It clears the old offer first, so on every other path there is none.
void EditorWindow::OfferOtherKind(const QString& path, std::size_t size) {
  offer_.clear();
  offered_editor_ = nullptr;
  const std::string name = QFileInfo(path).fileName().toStdString();
  if (const formats::Format* other = formats::LooksLike(name, size, Kind())) {
    if (EditorWindow* editor = Finder() ? Finder()(*other) : nullptr) {
      offered_editor_ = editor;
      offered_path_ = path;
      // Section 0 of the title is the caption: "Gains — gain.bin" gives "Gains", and a title
      // without the dash is taken whole.
      offer_ = QStringLiteral("This file looks like a %1 file: open it in the %2")
                   .arg(FromUtf8(other->Title()).toLower(),
                        editor->windowTitle().section(QStringLiteral(" \u2014 "), 0, 0));
    }
  }
}

void EditorWindow::ShowChecks() {
  if (!checks_) return;
  // Without a baseline there is no content to judge, so the bar is emptied and does not keep the
  // results of an earlier file.
  if (!Document().HasBaseline()) {
    checks_->Show({});
    return;
  }
  // Checks the bytes as edited now, not as last read, so results can change with each edit.
  checks_->Show(formats::CheckFile(Kind(), Document().Bytes(), checked_name_.toStdString()),
                offer_);
}

// Writes the current values, unsaved edits included, to a separate text file. The window's own
// file, title and recent list stay as they are. For "gain.bin" the suggested name is
// "gain.bin.json".
void EditorWindow::ExportSettings() {
  EnsureBuilt();
  const std::optional<QString> path =
      AskSavePath(ShownFileName() + QStringLiteral(".json"), FileFolder(), TextFilters());
  if (!path) return;
  if (SaveTextAsking(*path, formats::ExportText(Kind(), Document().Bytes()))) {
    StatusBar()->showMessage(QStringLiteral("Saved %1").arg(ShownPath(*path)));
  }
}

// Reads a patch, makes sure it is for this kind of file and applies it to the document in memory.
// The file on disk changes only with a later save, and Undo takes the whole patch back at once.
void EditorWindow::ApplyPatchFile() {
  EnsureBuilt();
  const std::optional<QString> path =
      AskOpenPath(QStringLiteral("patch.json"), LastFolder(kPatches, FileFolder()), PatchFilters());
  if (!path) return;
  // Remembered before the patch is read, so the next dialog starts in this folder even if the file
  // turns out to be unreadable or no patch.
  RememberFolder(kPatches, *path);
  std::string text;
  if (!TryFileOperation([&] { text = formats::ReadTextFile(FsPath(*path, "read")); })) return;
  const QString title = QString::fromUtf8(kApplicationTitle);
  formats::PatchOutcome outcome;
  try {
    const formats::Patch patch = formats::ParsePatch(text);
    // Kinds are compared by address, which relies on each format being a single shared object.
    if (patch.kind != &Kind()) {
      // Another kind's patch: the editor that takes it is named.
      EditorWindow* editor = Finder() ? Finder()(*patch.kind) : nullptr;
      const QString kind = FromUtf8(patch.kind->Title()).toLower();
      CurrentDialogs().ShowMessage(
          title,
          editor ? QStringLiteral("%1 is a patch of %2 files: apply it in the %3.")
                       .arg(QFileInfo(*path).fileName(), kind,
                            editor->windowTitle().section(QStringLiteral(" \u2014 "), 0, 0))
                 : QStringLiteral("%1 is a patch of %2 files, which seemtool applies.")
                       .arg(QFileInfo(*path).fileName(), kind),
          MessageIcon::Error);
      return;
    }
    // Every change of the patch is one step of the history.
    const formats::Document::Group step =
        file_.Doc().OpenGroup("patch " + QFileInfo(*path).fileName().toStdString());
    // The group opened above lasts to the end of the try block, so it is closed before any message
    // about the outcome is shown.
    outcome = formats::ApplyPatch(file_.Doc(), patch, false);
  } catch (const formats::MalformedText& error) {
    CurrentDialogs().ShowMessage(title,
                                 QStringLiteral("%1 is not a patch of this editor's files: %2.")
                                     .arg(ShownPath(*path), QString::fromStdString(error.what())),
                                 MessageIcon::Error);
    return;
  }
  // A refused patch is reported with all its reasons, one to a line, not just the first.
  if (!outcome.Applied()) {
    QStringList lines;
    for (const std::string& refusal : outcome.said) lines << ShownText(FromUtf8(refusal));
    CurrentDialogs().ShowMessage(
        title,
        QStringLiteral("%1 does not hold what the patch %2 expects, so nothing was changed:\n%3")
            .arg(ShownFileName(), QFileInfo(*path).fileName(), lines.join(QLatin1Char('\n'))),
        MessageIcon::Warning);
    return;
  }
  // What the patch changed shows at once, and how much it was.
  if (changes_action_ && outcome.applied > 0) changes_action_->setChecked(true);
  // Named fields and single changed bytes are counted together: 2 fields and 1 byte are reported
  // as 3 fields. Zero means the patch applied but each value was there already.
  const std::size_t fields = outcome.changed.size() + outcome.changed_bytes;
  CurrentDialogs().ShowMessage(
      title,
      fields == 0
          ? QStringLiteral("%1 holds every value of the patch %2 already; nothing changed.")
                .arg(ShownFileName(), QFileInfo(*path).fileName())
          : QStringLiteral("The patch %1 changed %2 %3; Save writes %4 to %5.")
                .arg(QFileInfo(*path).fileName(), QString::number(fields),
                     fields == 1 ? QStringLiteral("field") : QStringLiteral("fields"),
                     fields == 1 ? QStringLiteral("it") : QStringLiteral("them"), ShownFileName()),
      MessageIcon::Information);
}

// Saves the differences from the baseline as a patch and leaves the document as modified as it
// was. Only the last suffix is cut from the suggested name: "gain.v2.bin" gives
// "gain.v2-changes.json".
void EditorWindow::SaveChangesAsPatch() {
  EnsureBuilt();
  const std::optional<QString> path =
      AskSavePath(QFileInfo(ShownFileName()).completeBaseName() + QStringLiteral("-changes.json"),
                  LastFolder(kPatches, FileFolder()), PatchFilters());
  if (!path) return;
  // The folder is remembered only after the patch is written, so a declined or failed save does
  // not move where the next patch dialog starts.
  if (!SaveTextAsking(*path, formats::PatchText(Kind().Name(), CurrentChanges()) + "\n")) return;
  RememberFolder(kPatches, *path);
  StatusBar()->showMessage(QStringLiteral("Saved %1").arg(ShownPath(*path)));
}

}  // namespace toolkit
