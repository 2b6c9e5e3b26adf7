#include "toolkit/editor_window.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QUndoStack>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "formats/checks.h"
#include "formats/kinds.h"
#include "formats/patch.h"
#include "formats/text_form.h"
#include "toolkit/changes_panel.h"
#include "toolkit/checks_bar.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/error_report_text.h"
#include "toolkit/file_steps.h"
#include "render/stand_ins.h"

namespace toolkit {
namespace {

EditorWindow::EditorFinder& Finder() {
  static EditorWindow::EditorFinder finder;
  return finder;
}

QStringList KindFilters(const formats::Format& kind) {
  QStringList names;
  for (std::size_t which = 0; which < kind.FileNames().size(); ++which) {
    names << HandsetName(kind, which);
  }
  return FileFilters(FromUtf8(kind.Title()), names);
}

const QStringList& TextFilters() {
  static const QStringList filters =
      FileFilters(QStringLiteral("Settings as text"), {QStringLiteral("*.json")});
  return filters;
}

}  // namespace

void EditorWindow::SetEditorFinder(EditorFinder finder) { Finder() = std::move(finder); }

// One step of the history: the document's bytes before and after a change.
class EditorWindow::StateStep : public QUndoCommand {
 public:
  StateStep(EditorWindow* editor, const QString& what, int merge, std::vector<std::uint8_t> before,
            std::vector<std::uint8_t> after)
      : QUndoCommand(editor->StepName(what, before, after)),
        editor_(editor),
        what_(what),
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
    // "Level: 4 → 5" then "Level: 5 → 8" say "Level: 4 → 8".
    setText(editor_->StepName(what_, before_, after_));
    setObsolete(after_ == before_);
    return true;
  }

 private:
  EditorWindow* editor_;
  QString what_;
  int merge_;
  std::vector<std::uint8_t> before_;
  std::vector<std::uint8_t> after_;
  bool first_ = true;
};

EditorWindow::EditorWindow(const QString& name, const QString& caption,
                           const formats::Format& format)
    : Window(name, caption), document_(format), caption_(caption), undo_(new QUndoStack(this)) {
  setAcceptDrops(true);
  connect(undo_, &QUndoStack::indexChanged, this, [this] { ContentChanged(); });
}

// The history goes with the window; what it says as it goes must not reach an editor that is
// no longer whole.
EditorWindow::~EditorWindow() { disconnect(undo_, nullptr, this, nullptr); }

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
  checks_ = new ChecksBar(this);
  checks_->on_field = [this](const std::string& key) {
    seemio::Change change;
    change.key = key;
    if (const std::optional<formats::Field> field = document_.Find(key)) {
      change.offset = field->offset;
    }
    if (QWidget* control = ControlFor(change); control && control->isVisible()) {
      control->setFocus(Qt::OtherFocusReason);
    }
  };
  checks_->on_offer = [this] {
    if (offered_editor_) offered_editor_->OpenPath(offered_path_);
  };
  AddTopBar(checks_);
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
  AddCloseAndQuit(menu);
  return menu;
}

QString EditorWindow::FilePath() const {
  return HasFile() ? QString::fromStdString(seemio::PathToUtf8(session_.Path())) : QString();
}

QString EditorWindow::FileFolder() const {
  const QString path = FilePath();
  return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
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

void EditorWindow::TieToField(QWidget* control, const formats::Field& field) {
  tied_.push_back({control, field.key, field.offset, field.bits});
}

QWidget* EditorWindow::ControlFor(const seemio::Change& change) const {
  for (const TiedControl& tied : tied_) {
    if (!change.key.empty() && tied.key == change.key) return tied.control;
  }
  if (!change.offset) return nullptr;
  // A bit no field shows: the control of a field that writes it, else one of its byte.
  QWidget* same_byte = nullptr;
  for (const TiedControl& tied : tied_) {
    if (tied.offset != *change.offset) continue;
    if (change.bit &&
        std::find(tied.bits.begin(), tied.bits.end(), *change.bit) != tied.bits.end()) {
      return tied.control;
    }
    if (!same_byte) same_byte = tied.control;
  }
  return same_byte;
}

bool EditorWindow::IsModified() const {
  if (!document_.HasBaseline()) return false;
  try {
    CheckEdits();
  } catch (...) {
    return true;  // a value that cannot be stored was typed: not what was read
  }
  return document_.IsModified();
}

QString EditorWindow::ShownFileName() const {
  return HasFile() ? QFileInfo(FilePath()).fileName() : HandsetName(Kind());
}

std::vector<seemio::Change> EditorWindow::CurrentChanges() const { return document_.Changes(); }

formats::Field EditorWindow::FieldOf(std::string_view key) const {
  if (std::optional<formats::Field> field = document_.Find(key)) return *field;
  throw std::invalid_argument("this editor has no field " + std::string(key));
}

std::string EditorWindow::SetField(const formats::Field& field, const formats::Value& value,
                                   int merge) {
  std::string refusal = document_.Set(field, value);
  if (refusal.empty()) RecordChange(QString::fromStdString(field.label), merge);
  return refusal;
}

void EditorWindow::SetBit(std::size_t offset, int bit, bool on) {
  document_.SetBit(offset, bit, on);
  Refresh();
  RecordChange(
      QStringLiteral("byte 0x%1, bit %2").arg(QString::number(offset, 16).toUpper()).arg(bit), 0);
}

// Named as the Changes panel names it ("Engineering Menu: off → on") where it is one row.
QString EditorWindow::StepName(const QString& what, std::span<const std::uint8_t> before,
                               std::span<const std::uint8_t> after) const {
  const std::vector<seemio::Change> rows = Kind().Differences(before, after);
  return rows.size() == 1 ? ShownText(QString::fromStdString(seemio::ChangeText(rows.front())))
                          : what;
}

void EditorWindow::RecordChange(const QString& what, int merge) {
  std::vector<std::uint8_t> now = document_.Snapshot();
  if (now != state_) undo_->push(new StateStep(this, what, merge, state_, now));
  state_ = std::move(now);
  ContentChanged();
}

void EditorWindow::ApplyState(std::span<const std::uint8_t> state) {
  document_.Restore(state);
  state_.assign(state.begin(), state.end());
  Refresh();
  ContentChanged();
}

void EditorWindow::ResetHistory() {
  undo_->clear();
  state_ = document_.Snapshot();
}

void EditorWindow::StartNewFile() {
  EnsureBuilt();
  document_.StartNew();
  session_.Forget();
  UpdateTiedControls();
  Refresh();
  ResetHistory();
  ContentChanged();
}

void EditorWindow::ContentChanged() {
  UpdateTitle();
  if (panel_ && panel_->isVisible()) {
    panel_->Show(CurrentChanges(), document_.Baseline(), document_.Bytes());
  }
  emit DocumentChanged();
}

void EditorWindow::UpdateTitle() {
  if (!HasFile()) {
    setWindowTitle(caption_);
  } else {
    // Control codes in the name show as stand-ins; a "[*]" in it is the name's own, not the
    // place of the modified mark, which Qt reads doubled as the text itself.
    QString name = ShownText(QFileInfo(FilePath()).fileName());
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(caption_ + QStringLiteral(" — ") + name + QStringLiteral("[*]"));
  }
  setWindowModified(IsModified());
}

bool EditorWindow::MayDiscardChanges() {
  if (!IsModified()) return true;
  return AskToProceed(QString::fromUtf8(kApplicationTitle),
                      QStringLiteral("Discard the unsaved changes to %1?").arg(ShownFileName()),
                      QStringLiteral("Discard"));
}

void EditorWindow::OpenFile() {
  EnsureBuilt();
  if (!MayDiscardChanges()) return;
  BeforeRead();
  const std::optional<QString> path =
      AskOpenPath(HandsetName(Kind()), FileFolder(), KindFilters(Kind()));
  if (!path) return;
  ReadPath(*path);
}

void EditorWindow::OpenPath(const QString& path) {
  if (!IsShown()) MakeVisible();
  BringToFront();
  if (!MayDiscardChanges()) return;
  ReadPath(path);
}

void EditorWindow::ReadPath(const QString& path) {
  EnsureBuilt();
  seemio::FileSession session;
  std::vector<std::uint8_t> bytes;
  if (!TryFileOperation([&] { bytes = ReadFileOf(Kind(), session, path); })) return;
  document_.Load(bytes);
  session_ = std::move(session);
  UpdateTiedControls();
  if (save_action_) save_action_->setEnabled(true);
  Refresh();
  ResetHistory();
  ContentChanged();
  ShowChecks(path, bytes);
}

void EditorWindow::SaveFile() {
  EnsureBuilt();
  // Every conversion is checked before the dialog: nothing is asked for a value that cannot
  // be stored.
  CheckEdits();
  const std::optional<QString> path =
      AskSavePath(HandsetName(Kind()), FileFolder(), KindFilters(Kind()));
  if (!path) return;
  const std::vector<std::uint8_t> bytes(document_.Bytes().begin(), document_.Bytes().end());
  // What the file will hold is checked first; the checks never stop the save.
  ShowChecks(*path, bytes);
  bool saved = false;
  if (!TryFileOperation([&] { saved = SaveAsking(session_, *path, bytes); }) || !saved) return;
  // Saved: the file now holds what the window shows. Undo may still go back past it.
  document_.Saved();
  if (save_action_) save_action_->setEnabled(true);
  ContentChanged();
}

void EditorWindow::ShowChecks(const QString& path, std::span<const std::uint8_t> bytes) {
  if (!checks_) return;
  const std::string name = QFileInfo(path).fileName().toStdString();
  const std::vector<formats::Finding> findings = formats::CheckFile(Kind(), bytes, name);
  QString offer;
  offered_editor_ = nullptr;
  if (const formats::Format* other = formats::LooksLike(name, bytes.size(), Kind())) {
    if (EditorWindow* editor = Finder() ? Finder()(*other) : nullptr) {
      offered_editor_ = editor;
      offered_path_ = path;
      offer = QStringLiteral("This file looks like a %1 file: open it in the %2")
                  .arg(FromUtf8(other->Title()).toLower(),
                       editor->windowTitle().section(QStringLiteral(" \u2014 "), 0, 0));
    }
  }
  checks_->Show(findings, offer);
}

void EditorWindow::ExportSettings() {
  EnsureBuilt();
  const std::optional<QString> path =
      AskSavePath(ShownFileName() + QStringLiteral(".json"), FileFolder(), TextFilters());
  if (!path) return;
  const std::string text = formats::ExportText(Kind(), document_.Bytes());
  seemio::FileSession session;
  TryFileOperation([&] {
    SaveAsking(session, *path,
               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  });
}

void EditorWindow::ApplyPatchFile() {
  EnsureBuilt();
  const std::optional<QString> path =
      AskOpenPath(QStringLiteral("patch.json"), FileFolder(), TextFilters());
  if (!path) return;
  std::vector<std::uint8_t> bytes;
  if (!TryFileOperation([&] {
        bytes = seemio::ReadWholeFile(FsPath(*path, "read"), formats::kMostTextBytes,
                                      "a patch is at most 64 MiB");
      })) {
    return;
  }
  const QString title = QString::fromUtf8(kApplicationTitle);
  formats::PatchOutcome outcome;
  try {
    const formats::Patch patch = formats::ParsePatch(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    outcome = formats::ApplyPatch(document_, patch, false);
  } catch (const formats::MalformedText& error) {
    CurrentDialogs().ShowMessage(title,
                                 QStringLiteral("%1 is not a patch of this editor's files: %2.")
                                     .arg(ShownPath(*path), QString::fromStdString(error.what())),
                                 MessageIcon::Error);
    return;
  }
  if (!outcome.Applied()) {
    QStringList lines;
    for (const std::string& refusal : outcome.refusals) lines << QString::fromStdString(refusal);
    CurrentDialogs().ShowMessage(
        title,
        QStringLiteral("%1 does not hold what the patch %2 expects, so nothing was changed:\n%3")
            .arg(ShownFileName(), QFileInfo(*path).fileName(), lines.join(QLatin1Char('\n'))),
        MessageIcon::Warning);
    return;
  }
  Refresh();
  RecordChange(QStringLiteral("patch %1").arg(QFileInfo(*path).fileName()), 0);
  // What the patch changed shows at once.
  if (changes_action_ && outcome.applied > 0) changes_action_->setChecked(true);
}

void EditorWindow::Refresh() {
  const QScopedValueRollback<bool> refreshing(refreshing_, true);
  ShowFile();
}

void EditorWindow::UpdateTiedControls() {
  const std::size_t length = document_.Length();
  for (const TiedControl& tied : tied_) {
    const bool inside = tied.offset < length;
    tied.control->setEnabled(inside);
    tied.control->setToolTip(inside ? QString()
                                    : QString::fromStdString(formats::BeyondEndOfFile(length)));
  }
}

}  // namespace toolkit
