#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "formats/handset_folder.h"
#include "toolkit/window.h"

class QLabel;
class QTreeWidget;

namespace handset {

// A handset's files as one set: the files of a folder whose names name a kind, each with its
// kind, size and what the checks find in it. Opening a row opens the file in its editor;
// Compare with Folder lists what differs from another handset's folder, file by file, in the
// Changes panel's words; Apply Patch Set carries a set of edits to the folder, all or
// nothing, and lists the folder again.
class HandsetFolderWindow : public toolkit::Window {
  Q_OBJECT

 public:
  // `open_file` opens a file in the editor of its kind.
  explicit HandsetFolderWindow(std::function<void(const QString& path)> open_file);

  // Asks for a folder and lists it; cancelling keeps what is listed.
  void OpenFolder();
  // Lists `path`; a folder that cannot be read is reported, and the list kept.
  void ShowFolder(const QString& path);
  void CompareWithFolder();
  void ApplyPatchSet();

  const std::optional<formats::HandsetFolder>& Folder() const { return folder_; }

 protected:
  void BuildContent() override;

 private:
  void OpenRow();
  void ListFolder();
  QString FolderText() const;

  std::function<void(const QString&)> open_file_;
  std::optional<formats::HandsetFolder> folder_;
  QTreeWidget* files_ = nullptr;
  QTreeWidget* differences_ = nullptr;
  QLabel* compared_ = nullptr;
};

}  // namespace handset
