#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "formats/handset_folder.h"
#include "toolkit/window.h"

class QAction;
class QLabel;
class QTreeWidget;

namespace toolkit {
class ColumnsTree;
}

namespace handset {

// A handset's files as one set: the files of a folder whose names name a kind, each with its
// kind, size and what the checks find in it. Opening a row opens the file in its editor, whose
// title then names the handset; Compare with Folder lists what differs from another handset's
// folder, file by file, in the Changes panel's words, and Save Comparison as Patch Set writes it
// as seemtool diff does; Apply Patch Set carries a set of edits to the folder, all or nothing,
// once the user has seen which files it changes, and lists the folder again.
class HandsetFolderWindow : public toolkit::Window {
  Q_OBJECT

 public:
  // `open_file` opens a file in the editor of its kind, naming the handset (the folder's name)
  // it belongs to.
  using FileOpener = std::function<void(const QString& path, const QString& handset)>;
  explicit HandsetFolderWindow(FileOpener open_file);

  // Asks for a folder and lists it; cancelling keeps what is listed.
  void OpenFolder();
  // Lists `path`; a folder that cannot be read is reported, and the list kept.
  void ShowFolder(const QString& path);
  void CompareWithFolder();
  // Writes the comparison shown, as `seemtool diff DIR_A DIR_B --json` prints it.
  void SaveComparison();
  void ApplyPatchSet();

  const std::optional<formats::HandsetFolder>& Folder() const { return folder_; }

 protected:
  void BuildContent() override;

 private:
  void OpenRow();
  void ListFolder();
  QString FolderText() const;

  // The files the set changes, each read and matched as the set's apply will: empty where it
  // changes none, or where a file does not match (which the apply then names).
  QStringList FilesChangedBy(const formats::PatchSet& set) const;

  FileOpener open_file_;
  std::optional<formats::HandsetFolder> folder_;
  std::optional<formats::FolderDifferences> differences_shown_;
  QAction* save_comparison_ = nullptr;
  toolkit::ColumnsTree* files_ = nullptr;
  QTreeWidget* differences_ = nullptr;
  QLabel* compared_ = nullptr;
};

}  // namespace handset
