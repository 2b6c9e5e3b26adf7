#include "toolkit/editor_window.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QUndoStack>

#include <filesystem>
#include <system_error>
#include <utility>

#include "seemio/file_access.h"
#include "toolkit/changes_panel.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/error_report_text.h"

namespace toolkit {
namespace {

bool SameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  std::error_code error;
  return std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                     std::filesystem::path(b.toStdU16String()), error) &&
         !error;
}

}  // namespace

// One step of the history: the editor's state before and after a change.
class EditorWindow::StateStep : public QUndoCommand {
 public:
  StateStep(EditorWindow* editor, const QString& what, int merge, std::vector<std::uint8_t> before,
            std::vector<std::uint8_t> after)
      : QUndoCommand(what),
        editor_(editor),
        merge_(merge),
        before_(std::move(before)),
        after_(std::move(after)) {}

  // The change is in place when the step is taken down; redo puts it back after an undo.
  void redo() override {
    if (first_) {
      first_ = false;
      return;
    }
    editor_->ApplyState(after_);
  }
  void undo() override { editor_->ApplyState(before_); }
  int id() const override { return merge_ == 0 ? -1 : merge_; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = static_cast<const StateStep*>(other);
    if (next->merge_ != merge_) return false;
    after_ = next->after_;
    setObsolete(after_ == before_);
    return true;
  }

 private:
  EditorWindow* editor_;
  int merge_;
  std::vector<std::uint8_t> before_;
  std::vector<std::uint8_t> after_;
  bool first_ = true;
};

EditorWindow::EditorWindow(const QString& name, const QString& caption, QString file_name)
    : Window(name, caption),
      file_name_(std::move(file_name)),
      caption_(caption),
      undo_(new QUndoStack(this)) {
  setAcceptDrops(true);
  connect(undo_, &QUndoStack::indexChanged, this, [this] { ContentChanged(); });
}

void EditorWindow::BuildContent() {
  panel_ = new ChangesPanel(this);
  panel_->setVisible(false);
  panel_->on_select = [this](const seemio::Change& change) {
    if (QWidget* control = ControlFor(change)) {
      if (!control->isVisible()) return;
      control->setFocus(Qt::OtherFocusReason);
    }
  };
  AddSidePanel(panel_);
  BuildEditor();
}

QMenu* EditorWindow::AddFileMenu(const QString& caption,
                                 std::initializer_list<FileCommand> commands) {
  QMenu* menu = MenuBar()->addMenu(caption);
  menu->setObjectName(QStringLiteral("File1"));
  // Edit and View follow File.
  QMenu* edit = MenuBar()->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("EditMenu"));
  QAction* undo = undo_->createUndoAction(edit, QStringLiteral("&Undo"));
  undo->setObjectName(QStringLiteral("Undo"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = undo_->createRedoAction(edit, QStringLiteral("&Redo"));
  redo->setObjectName(QStringLiteral("Redo"));
  redo->setShortcut(QKeySequence::Redo);
  edit->addAction(undo);
  edit->addAction(redo);
  QMenu* view = MenuBar()->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("ViewMenu"));
  changes_action_ = view->addAction(QStringLiteral("&Changes"));
  changes_action_->setObjectName(QStringLiteral("ShowChanges"));
  changes_action_->setCheckable(true);
  changes_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  connect(changes_action_, &QAction::toggled, this, [this](bool on) {
    panel_->setVisible(on);
    if (on) ContentChanged();
  });
  for (const FileCommand& command : commands) {
    QAction* action = menu->addAction(command.caption);
    action->setObjectName(QString::fromUtf8(command.object_name));
    std::function<void()> run;
    switch (command.kind) {
      case FileCommand::Open:
        run = [this] { OpenFile(); };
        action->setShortcut(QKeySequence::Open);
        break;
      case FileCommand::Save:
        run = [this] { SaveFile(); };
        action->setShortcut(QKeySequence::Save);
        save_action_ = action;
        action->setEnabled(save_before_file_ || has_file_);
        break;
      case FileCommand::Own:
        run = command.own;
        action->setShortcut(command.key);
        break;
    }
    connect(action, &QAction::triggered, this, Guarded(std::move(run)));
  }
  return menu;
}

// The history goes with the window; what it says as it goes must not reach an editor that is
// no longer whole.
EditorWindow::~EditorWindow() { disconnect(undo_, nullptr, this, nullptr); }

QString EditorWindow::FileFolder() const {
  return file_path_.isEmpty() ? QString() : QFileInfo(file_path_).absolutePath();
}

void EditorWindow::EnableSaveBeforeFile() {
  save_before_file_ = true;
  if (save_action_) save_action_->setEnabled(true);
}

void EditorWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedFiles(event->mimeData()).size() == 1) event->acceptProposedAction();
}

void EditorWindow::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  if (files.size() != 1) return;
  event->acceptProposedAction();
  RunGuarded([&] { OpenPath(files.front()); });
}

void EditorWindow::TieToByte(QWidget* control, std::size_t offset, int bit) {
  tied_.push_back({control, offset, bit});
}

QWidget* EditorWindow::ControlFor(const seemio::Change& change) const {
  if (!change.offset) return nullptr;
  QWidget* same_byte = nullptr;
  for (const TiedControl& tied : tied_) {
    if (tied.offset != *change.offset) continue;
    if (change.bit && tied.bit == *change.bit) return tied.control;
    if (!same_byte) same_byte = tied.control;
  }
  return same_byte;
}

bool EditorWindow::IsModified() const {
  if (!baseline_.IsSet()) return false;
  try {
    return baseline_.Differs(BytesToSave());
  } catch (...) {
    return true;  // a value that cannot be stored was typed: not what was read
  }
}

QString EditorWindow::ShownFileName() const {
  return file_path_.isEmpty() ? file_name_ : QFileInfo(file_path_).fileName();
}

std::vector<seemio::Change> EditorWindow::CurrentChanges() const {
  if (!baseline_.IsSet()) return {};
  try {
    return Changes(baseline_.Bytes(), BytesToSave());
  } catch (...) {
    return {};
  }
}

void EditorWindow::RecordChange(const QString& what, int merge) {
  std::vector<std::uint8_t> now = State();
  if (state_known_ && now != state_) {
    undo_->push(new StateStep(this, what, merge, state_, now));
  }
  state_ = std::move(now);
  state_known_ = true;
  ContentChanged();
}

void EditorWindow::ApplyState(std::span<const std::uint8_t> state) {
  {
    const QScopedValueRollback<bool> refreshing(refreshing_, true);
    RestoreState(state);
  }
  state_.assign(state.begin(), state.end());
  state_known_ = true;
  ContentChanged();
}

void EditorWindow::ResetHistory() {
  undo_->clear();
  state_ = State();
  state_known_ = true;
}

void EditorWindow::StartAfresh() {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = BytesToSave();
  } catch (...) {
  }
  baseline_.Set(bytes);
  ResetHistory();
  ContentChanged();
}

void EditorWindow::ContentChanged() {
  UpdateTitle();
  if (panel_ && panel_->isVisible()) {
    std::vector<std::uint8_t> now;
    try {
      now = BytesToSave();
    } catch (...) {
    }
    panel_->Show(CurrentChanges(), baseline_.Bytes(), now);
  }
}

void EditorWindow::UpdateTitle() {
  if (file_path_.isEmpty()) {
    setWindowTitle(caption_);
  } else {
    setWindowTitle(caption_ + QStringLiteral(" — ") + QFileInfo(file_path_).fileName() +
                   QStringLiteral("[*]"));
  }
  setWindowModified(IsModified());
}

// Reading another file over unsaved changes asks first.
bool EditorWindow::MayDiscardChanges() {
  if (!IsModified()) return true;
  return AskToProceed(QString::fromUtf8(kApplicationTitle),
                      QStringLiteral("Discard the unsaved changes to %1?").arg(ShownFileName()),
                      QStringLiteral("Discard"));
}

void EditorWindow::OpenFile() {
  EnsureBuilt();
  if (!MayDiscardChanges()) return;
  BeforeOpen();
  const std::optional<QString> path = AskOpenPath(file_name_, FileFolder());
  if (!path) return;
  ReadPath(*path);
}

void EditorWindow::OpenPath(const QString& path) {
  if (!IsShown()) MakeVisible();
  BringToFront();
  if (!MayDiscardChanges()) return;
  BeforeOpen();
  ReadPath(path);
}

void EditorWindow::ReadPath(const QString& path) {
  PathChosen(path);
  std::vector<std::uint8_t> bytes;
  const bool read = TryFileOperation([&] {
    bytes = seemio::ReadWholeFile(path, ReadLimit(), LimitText());
    TakeFile(path, bytes);
  });
  if (!read) return;
  Settle(path, bytes, true);
  Refresh();
  StartAfresh();
}

void EditorWindow::SaveFile() {
  EnsureBuilt();
  // Every conversion is checked before the dialog: nothing is asked for a value that cannot
  // be stored.
  const std::vector<std::uint8_t> bytes = BytesToSave();
  const std::optional<QString> path = AskSavePath(file_name_, FileFolder());
  if (!path) return;
  if (!ConfirmReplace(*path)) return;
  if (!TryFileOperation([&] { seemio::WriteRecord(*path, bytes); })) return;
  Settle(*path, bytes, false);
  // Saved: the file now holds what the window shows. Undo may still go back past it.
  baseline_.Set(bytes);
  ContentChanged();
}

bool EditorWindow::ConfirmReplace(const QString& path) {
  bool changed = false;
  if (!TryFileOperation([&] { changed = seemio::ChangedOnDisk(path, read_path_, read_bytes_); })) {
    return false;
  }
  if (!changed) return true;
  return AskToProceed(QString::fromUtf8(kApplicationTitle),
                      QStringLiteral("%1 changed on disk since it was read. Replace it anyway?")
                          .arg(QDir::toNativeSeparators(path)),
                      QStringLiteral("Replace"));
}

void EditorWindow::NoteWritten(const QString& path, std::span<const std::uint8_t> bytes) {
  Settle(path, bytes, false);
}

void EditorWindow::Refresh() {
  const QScopedValueRollback<bool> refreshing(refreshing_, true);
  ShowFile();
}

void EditorWindow::Settle(const QString& path, std::span<const std::uint8_t> bytes, bool read) {
  if (read || SameFile(path, read_path_)) {
    read_path_ = path;
    read_bytes_.assign(bytes.begin(), bytes.end());
  }
  file_path_ = path;
  has_file_ = true;
  if (read) {
    file_length_ = bytes.size();
    UpdateTiedControls();
  }
  if (save_action_) save_action_->setEnabled(true);
}

void EditorWindow::UpdateTiedControls() {
  for (const TiedControl& tied : tied_) {
    const bool inside = tied.offset < file_length_;
    tied.control->setEnabled(inside);
    tied.control->setToolTip(inside ? QString()
                                    : QStringLiteral("beyond the end of this %1-byte file")
                                          .arg(static_cast<qulonglong>(file_length_)));
  }
}

}  // namespace toolkit
