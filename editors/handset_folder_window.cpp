/*
 * Lists the files of a handset's folder with their findings, compares the folder with another, and
 * saves or applies patch sets. ShowFolder reads a folder into folder_, and ListFolder fills the
 * rows from it; the other commands work on folder_ and ask for a folder first if they need one. A
 * comparison is kept in differences_shown_, which SaveComparison writes out, and showing a folder
 * drops it. Applying a set is first tried in memory to name the files it would change, and writes
 * only once the user agrees.
 */
#include "editors/handset_folder_window.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "formats/checks.h"
#include "formats/document_file.h"
#include "formats/patch.h"
#include "formats/read_file.h"
#include "render/stand_ins.h"
#include "toolkit/columns_tree.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/error_report_text.h"
#include "toolkit/file_steps.h"
#include "toolkit/recent_files.h"
#include "toolkit/stand_in_delegate.h"

namespace handset {
namespace {

// Data role on a row's first column that holds the file's full path; a row without it has no file
// to open.
constexpr int kPathRole = Qt::UserRole;

// Where the patch set dialogs start: the folder a set was last opened from or saved to.
const QString kPatchSets = QStringLiteral("PatchSets");

// For names that come from disk or from a file's contents, which may hold control codes.
QString Shown(const std::string& utf8) { return toolkit::ShownText(QString::fromStdString(utf8)); }

// "2: Speakerphone Volume is 12; the editor shows and sets 0 to 8.", or "none". Findings and
// messages are shown text already.
QString FindingsText(const std::vector<formats::Finding>& findings) {
  // The count covers all findings, but only the first is quoted, so the order of the vector
  // decides what the user reads. With two findings, the first being "Size is 3", the text is "2:
  // Size is 3."
  if (findings.empty()) return QStringLiteral("none");
  QString first = toolkit::FromUtf8(findings.front().text);
  if (!first.endsWith(QLatin1Char('.'))) first += QLatin1Char('.');
  return QStringLiteral("%1: %2").arg(findings.size()).arg(first);
}

}  // namespace

HandsetFolderWindow::HandsetFolderWindow(FileOpener open_file)
    : Window(QStringLiteral("HandsetFolder"), QStringLiteral("Handset Folder")),
      open_file_(std::move(open_file)) {
  // open_file may be empty; OpenRow checks for that before calling it.
  SetTitleButtons(toolkit::TitleButtons::MinimiseMaximiseClose);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

// Builds the file list above the comparison, then the menu. The actions run the same methods other
// code can call, so those methods call EnsureBuilt themselves before touching the widgets made
// here.
void HandsetFolderWindow::BuildContent() {
  auto* layout = new QVBoxLayout(Client());
  // Alt+H: Alt+F is the File menu's.
  auto* label = new QLabel(QStringLiteral("Files of the &handset:"), Client());
  label->setObjectName(QStringLiteral("FilesLabel"));
  files_ = new toolkit::ColumnsTree(Client());
  files_->setObjectName(QStringLiteral("FolderFiles"));
  files_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Kind"), QStringLiteral("Size"),
                           QStringLiteral("Findings")});
  files_->setRootIsDecorated(false);
  files_->setAllColumnsShowFocus(true);
  files_->setUniformRowHeights(true);
  files_->setAccessibleName(QStringLiteral("Files of the handset"));
  files_->header()->setStretchLastSection(true);
  // Names read from the folder show their control codes as stand-ins, marked as everywhere.
  files_->setItemDelegate(new toolkit::StandInDelegate(files_));
  files_->FitColumns();
  // Room for the headers' words, which the view shows whatever the folder.
  files_->setMinimumWidth(
      std::max(files_->header()->sizeHint().width(), files_->header()->minimumSizeHint().width()) +
      2 * files_->frameWidth() + files_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  label->setBuddy(files_);
  // Enter or a double click opens a row's file in its editor.
  connect(files_, &QTreeWidget::itemActivated, this, toolkit::Guarded([this] { OpenRow(); }));
  layout->addWidget(label);
  layout->addWidget(files_, 2);

  compared_ = new QLabel(QStringLiteral("&Differences:"), Client());
  compared_->setObjectName(QStringLiteral("ComparedWith"));
  compared_->setWordWrap(true);
  differences_ = new QTreeWidget(Client());
  differences_->setObjectName(QStringLiteral("FolderDifferences"));
  differences_->setHeaderHidden(true);
  differences_->setHeaderLabel(QStringLiteral("Difference"));
  differences_->setAccessibleName(QStringLiteral("Differences"));
  differences_->setItemDelegate(new toolkit::StandInDelegate(differences_));
  compared_->setBuddy(differences_);
  // Label and tree stay hidden until CompareWithFolder has something to show, and ShowFolder hides
  // them again.
  compared_->setVisible(false);
  differences_->setVisible(false);
  layout->addWidget(compared_);
  layout->addWidget(differences_, 1);

  QMenu* file = MenuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  // Adds one command to the File menu. The inner lambda copies run, because the parameters of this
  // one are gone by the time the action is triggered.
  const auto add = [&](const char* name, const QString& caption, QKeySequence key,
                       void (HandsetFolderWindow::*run)()) {
    QAction* action = file->addAction(caption);
    action->setObjectName(QString::fromUtf8(name));
    action->setShortcut(key);
    connect(action, &QAction::triggered, this, toolkit::Guarded([this, run] { (this->*run)(); }));
  };
  add("OpenHandsetFolder", QStringLiteral("&Open Handset Folder\u2026"), QKeySequence::Open,
      &HandsetFolderWindow::OpenFolder);
  add("CompareWithFolder", QStringLiteral("Co&mpare with Folder\u2026"), {},
      &HandsetFolderWindow::CompareWithFolder);
  add("SaveComparison", QStringLiteral("Sa&ve Comparison as Patch Set\u2026"), {},
      &HandsetFolderWindow::SaveComparison);
  // Finds the action by the object name given just above, so the two strings must match and the
  // add must come first; otherwise the pointer is null and the next call on it fails.
  save_comparison_ = findChild<QAction*>(QStringLiteral("SaveComparison"));
  // Until a comparison is shown there is nothing to save.
  save_comparison_->setEnabled(false);
  add("ApplyPatchSet", QStringLiteral("Apply Patch &Set\u2026"), {},
      &HandsetFolderWindow::ApplyPatchSet);
  file->addSeparator();
  AddCloseAndQuit(file);
}

// Empty while no folder is open. Besides the title and messages, it is passed to the file dialogs,
// so they too must cope with an empty text.
QString HandsetFolderWindow::FolderText() const {
  return folder_ ? toolkit::ShownPath(folder_->path) : QString();
}

// Cancelling leaves the folder already open, if there is one, as it was.
void HandsetFolderWindow::OpenFolder() {
  EnsureBuilt();
  if (const std::optional<QString> path =
          toolkit::AskFolder(QStringLiteral("Open a handset's folder"), FolderText())) {
    ShowFolder(*path);
  }
}

// The window is made visible before the folder is read, so it is up even when the read fails.
void HandsetFolderWindow::ShowFolder(const QString& path) {
  EnsureBuilt();
  if (!IsShown()) MakeVisible();
  BringToFront();
  // Read into a local first: if reading fails, folder_ and the rows still describe the earlier
  // folder.
  formats::HandsetFolder folder;
  if (!toolkit::TryFileOperation(
          [&] { folder = formats::ReadHandsetFolder(toolkit::FsPath(path, "read")); })) {
    return;
  }
  folder_ = std::move(folder);
  setWindowTitle(QStringLiteral("Handset Folder \u2014 ") + FolderText());
  // The comparison was made against the former folder, so it is hidden, forgotten and barred from
  // saving together. Leaving differences_shown_ set would let it be saved under the new folder's
  // title.
  compared_->setVisible(false);
  differences_->setVisible(false);
  differences_shown_.reset();
  save_comparison_->setEnabled(false);
  ListFolder();
}

// Rebuilds the rows from folder_, which must be set. Each file is read from disk again here, so
// sizes and findings are current, while the set of names is the one found when the folder was
// read.
void HandsetFolderWindow::ListFolder() {
  files_->clear();
  // What the folder says of a file (a name in two cases) comes before the file's own findings.
  const std::vector<formats::FolderFinding> about_folder = formats::CheckFolder(*folder_);
  // Collects the folder's findings for one path; both files and temporaries use it.
  const auto about = [&](const std::filesystem::path& path) {
    std::vector<formats::Finding> found;
    for (const formats::FolderFinding& each : about_folder) {
      if (each.path == path) found.push_back(each.finding);
    }
    return found;
  };
  for (const formats::FolderFile& file : folder_->files) {
    QString size;
    QString findings;
    // A file that cannot be read says why where its findings would be.
    try {
      // A separate document for each file, dropped at the end of the try block. If Read throws,
      // size is still empty and the row has no size.
      formats::DocumentFile read(*file.kind);
      read.Read(file.path);
      size = QString::number(read.Session().Bytes().size());
      std::vector<formats::Finding> all = about(file.path);
      const std::vector<formats::Finding> own =
          formats::CheckFile(*file.kind, read.Session().Bytes(), file.name);
      all.insert(all.end(), own.begin(), own.end());
      findings = FindingsText(all);
    } catch (const seemio::FileError& error) {
      // The error text replaces the whole findings column, including what the folder check said of
      // this file. Only FileError is caught; another exception ends the listing.
      findings = toolkit::FromUtf8(error.what());
    }
    auto* item = new QTreeWidgetItem(
        {Shown(file.name), toolkit::FromUtf8(file.kind->Title()), size, findings});
    item->setData(0, kPathRole, QString::fromStdString(seemio::PathToUtf8(file.path)));
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    files_->addTopLevelItem(item);
  }
  // Temporaries get a name and the folder's findings only. No path is stored, which is how OpenRow
  // knows to pass them over.
  for (const std::filesystem::path& temporary : folder_->temporaries) {
    files_->addTopLevelItem(
        new QTreeWidgetItem({toolkit::ShownPath(temporary.filename()), QString(), QString(),
                             FindingsText(about(temporary))}));
  }
  // Selecting the first row lets Enter open a file at once.
  if (files_->topLevelItemCount() > 0) files_->setCurrentItem(files_->topLevelItem(0));
  files_->setFocus(Qt::OtherFocusReason);
  // Wide enough for the columns, where the screen has room.
  files_->FitColumns();
  FitToContent();
}

// Takes the current row, not the one the signal names. It returns quietly when there is no row, no
// opener, no folder or no stored path.
void HandsetFolderWindow::OpenRow() {
  const QTreeWidgetItem* item = files_->currentItem();
  // A temporary file's row opens nothing.
  if (!item || !open_file_ || !folder_ || item->data(0, kPathRole).isNull()) return;
  // The opener gets the full path, and the folder's last name as context: for /backup/phone1 that
  // is phone1.
  open_file_(item->data(0, kPathRole).toString(),
             QString::fromStdString(seemio::PathToUtf8(folder_->path.filename())));
}

void HandsetFolderWindow::CompareWithFolder() {
  EnsureBuilt();
  // OpenFolder returns nothing, and the user may cancel it or the read may fail, so folder_ has to
  // be tested again afterwards.
  if (!folder_) OpenFolder();
  if (!folder_) return;
  const std::optional<QString> path =
      toolkit::AskFolder(QStringLiteral("Compare with another handset's folder"), FolderText());
  if (!path) return;
  // Filled before any widget is touched, so a folder that cannot be read leaves the last
  // comparison on screen and still ready to save. This folder is side a and the one chosen is side
  // b, which the "only in" rows below rely on.
  formats::FolderDifferences differences;
  if (!toolkit::TryFileOperation([&] {
        differences = formats::CompareFolders(
            *folder_, formats::ReadHandsetFolder(toolkit::FsPath(*path, "read")));
      })) {
    return;
  }
  differences_->clear();
  for (const formats::FolderDifferences::File& file : differences.files) {
    // One parent row for each differing file, with a child row for each change in it. The items
    // belong to the tree, which deletes them on clear().
    auto* item = new QTreeWidgetItem(differences_, {Shown(file.name)});
    for (const seemio::Change& change : file.changes) {
      new QTreeWidgetItem(item, {Shown(seemio::ChangeText(change))});
    }
    item->setExpanded(true);
  }
  for (const std::string& name : differences.only_in_a) {
    new QTreeWidgetItem(differences_, {Shown(name) + QStringLiteral(": only in this folder")});
  }
  for (const std::string& name : differences.only_in_b) {
    new QTreeWidgetItem(
        differences_,
        {Shown(name) + QStringLiteral(": only in %1").arg(toolkit::ShownPath(*path))});
  }
  // Without this row an equal pair would show an empty tree, which could be taken for a comparison
  // that never ran.
  if (differences.Same()) {
    new QTreeWidgetItem(differences_, {QStringLiteral("No differences")});
  }
  compared_->setText(QStringLiteral("&Differences from %1:").arg(toolkit::ShownPath(*path)));
  compared_->setVisible(true);
  differences_->setVisible(true);
  // Moved last, after the rows above have been made from it. SaveComparison works from this value,
  // not from the rows.
  differences_shown_ = std::move(differences);
  save_comparison_->setEnabled(true);
  FitToContent();
}

void HandsetFolderWindow::SaveComparison() {
  EnsureBuilt();
  if (!differences_shown_) return;
  const std::optional<QString> path = toolkit::AskSavePath(
      QStringLiteral("set.json"), toolkit::LastFolder(kPatchSets, FolderText()),
      toolkit::FileFilters(QStringLiteral("Patch sets"), {QStringLiteral("*.json")}));
  if (!path) return;
  // The folder is remembered only if the file was written, so a declined or failed save does not
  // move where the next dialog starts.
  if (toolkit::SaveTextAsking(*path, formats::PatchSetText(*differences_shown_) + "\n")) {
    toolkit::RememberFolder(kPatchSets, *path);
  }
}

// Tries the set in memory and returns the names of the files it would change. An empty list means
// either that nothing would change or that the set does not fit; the caller goes on in both cases
// and lets the real run say which. Reading may throw, so call it inside TryFileOperation.
QStringList HandsetFolderWindow::FilesChangedBy(const formats::PatchSet& set) const {
  QStringList changed;
  for (const formats::PatchSet::File& file : set.files) {
    const formats::FolderFile* held = formats::FileNamed(*folder_, file.name);
    // A file that is missing or of another kind drops the whole list, even names already gathered,
    // because a set that does not fit should not be announced as changing anything.
    if (!held || held->kind != file.patch.kind) return {};
    formats::DocumentFile read(*held->kind);
    read.Read(held->path);
    // Tried on the bytes read; nothing is written.
    const formats::PatchOutcome outcome = formats::ApplyPatch(read.Doc(), file.patch, false);
    // Applied() tells whether the patch fits, and applied counts the values it changed. For three
    // files that fit with counts 2, 0 and 1, the first and third are named; if the third did not
    // fit, the result would be empty.
    if (!outcome.Applied()) return {};
    if (outcome.applied > 0) changed << Shown(held->name);
  }
  return changed;
}

// Runs in stages, each able to stop the rest: choose and read the set, parse it, try it and ask,
// write, then report.
void HandsetFolderWindow::ApplyPatchSet() {
  EnsureBuilt();
  if (!folder_) OpenFolder();
  if (!folder_) return;
  const std::optional<QString> path = toolkit::AskOpenPath(
      QStringLiteral("set.json"), toolkit::LastFolder(kPatchSets, FolderText()),
      toolkit::FileFilters(QStringLiteral("Patch sets"), {QStringLiteral("*.json")}));
  if (!path) return;
  // Remembered as soon as a file is chosen, even if it turns out not to be a patch set, since the
  // user will probably look there again.
  toolkit::RememberFolder(kPatchSets, *path);
  const QString title = QString::fromUtf8(toolkit::kApplicationTitle);
  std::string text;
  if (!toolkit::TryFileOperation(
          [&] { text = formats::ReadTextFile(toolkit::FsPath(*path, "read")); })) {
    return;
  }
  formats::SetOutcome outcome;
  // The try block takes in the parsing and both runs of the set, so malformed text met at any of
  // these steps ends in the one message below.
  try {
    const formats::PatchSet set = formats::ParsePatchSet(text);
    // The files it will write, named before any is: the user may still keep the folder as it
    // is. A set that changes nothing, or does not match, goes on to say so.
    QStringList changed;
    // A file that cannot be read during the trial stops here, before the question and before any
    // write.
    if (!toolkit::TryFileOperation([&] { changed = FilesChangedBy(set); })) return;
    if (!changed.isEmpty()) {
      const QString files = toolkit::Listed(changed);
      if (!toolkit::AskToProceed(title,
                                 QStringLiteral("The patch set %1 changes %2 in %3. Apply it?")
                                     .arg(QFileInfo(*path).fileName(), files, FolderText()),
                                 QStringLiteral("Apply"))) {
        return;
      }
    }
    // Saves into the folder ask as every save does, before replacing a file another program
    // changed since it was read.
    seemio::FileSession::SaveOptions options;
    // True means go on with the save. Only kChangedOnDisk is put to the user; every other question
    // is answered yes without asking.
    options.confirm = [](seemio::SaveQuestion question) {
      return question != seemio::SaveQuestion::kChangedOnDisk ||
             toolkit::AskToProceed(QString::fromUtf8(toolkit::kApplicationTitle),
                                   QStringLiteral("A file of the folder changed on disk since "
                                                  "it was read. Replace it anyway?"),
                                   QStringLiteral("Replace"));
    };
    if (!toolkit::TryFileOperation([&] {
          outcome = formats::ApplyPatchSet(*folder_, set, folder_->path, false, options);
        })) {
      // The rows are read from disk again, so they show whatever the failed run left there.
      ListFolder();
      return;
    }
  } catch (const formats::MalformedText& error) {
    toolkit::CurrentDialogs().ShowMessage(
        title,
        QStringLiteral("%1 is not a patch set: %2.")
            .arg(toolkit::ShownPath(*path), QString::fromStdString(error.what())),
        toolkit::MessageIcon::Error);
    return;
  }
  // The set did not fit the folder. Each line said by the outcome is passed on, so the user sees
  // which values stood in the way.
  if (!outcome.Applied()) {
    QStringList lines;
    for (const std::string& said : outcome.said) lines << toolkit::FromUtf8(said);
    toolkit::CurrentDialogs().ShowMessage(
        title,
        QStringLiteral("The folder does not hold what the patch set %1 expects, so no file was "
                       "written:\n%2")
            .arg(QFileInfo(*path).fileName(), lines.join(QLatin1Char('\n'))),
        toolkit::MessageIcon::Warning);
    return;
  }
  QStringList written;
  // Names come from the real run, not the trial, so the message reports what was written. An empty
  // list here means the set fitted but had nothing to change.
  for (const formats::SetOutcome::Written& file : outcome.written) written << Shown(file.name);
  toolkit::CurrentDialogs().ShowMessage(
      title,
      written.isEmpty()
          ? QStringLiteral("The folder holds every value of the patch set %1 already; no file "
                           "changed.")
                .arg(QFileInfo(*path).fileName())
          : QStringLiteral("The patch set %1 changed %2.")
                .arg(QFileInfo(*path).fileName(), written.join(QStringLiteral(", "))),
      toolkit::MessageIcon::Information);
  *folder_ = formats::ReadHandsetFolder(folder_->path);
  ListFolder();
}

}  // namespace handset
