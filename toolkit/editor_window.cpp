#include "toolkit/editor_window.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>

#include <filesystem>
#include <system_error>
#include <utility>

#include "seemio/file_access.h"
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

EditorWindow::EditorWindow(const QString& name, const QString& caption, QString file_name)
    : Window(name, caption), file_name_(std::move(file_name)) {}

QMenu* EditorWindow::AddFileMenu(const QString& caption,
                                 std::initializer_list<FileCommand> commands) {
  QMenu* menu = MenuBar()->addMenu(caption);
  menu->setObjectName(QStringLiteral("File1"));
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

QString EditorWindow::FileFolder() const {
  return file_path_.isEmpty() ? QString() : QFileInfo(file_path_).absolutePath();
}

void EditorWindow::EnableSaveBeforeFile() {
  save_before_file_ = true;
  if (save_action_) save_action_->setEnabled(true);
}

void EditorWindow::TieToByte(QWidget* control, std::size_t offset) {
  tied_.push_back({control, offset});
}

void EditorWindow::OpenFile() {
  BeforeOpen();
  const std::optional<QString> path = AskOpenPath(file_name_, FileFolder());
  if (!path) return;
  ReadPath(*path);
}

void EditorWindow::OpenPath(const QString& path) {
  if (!IsShown()) MakeVisible();
  BringToFront();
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
}

void EditorWindow::SaveFile() {
  // Every conversion is checked before the dialog: nothing is asked for a value that cannot
  // be stored.
  const std::vector<std::uint8_t> bytes = BytesToSave();
  const std::optional<QString> path = AskSavePath(file_name_, FileFolder());
  if (!path) return;
  if (!ConfirmReplace(*path)) return;
  if (!TryFileOperation([&] { seemio::WriteRecord(*path, bytes); })) return;
  Settle(*path, bytes, false);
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
