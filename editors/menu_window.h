#pragma once

#include <QString>

#include <optional>

#include "formats/menu_file.h"
#include "toolkit/editor_window.h"

class QTreeWidget;

namespace menu {

// The menu editor: the main menu tree of mma_ucp, whose entries the user renames in place.
class MenuEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  explicit MenuEditor(const toolkit::WindowLinks& links);
  ~MenuEditor() override;

  // Ends an in-place edit of the entry of record `row` with the text typed. Gives the label
  // to show, or nothing when the text is refused (the "Error" box follows once the editor
  // has closed).
  std::optional<QString> EntryRenamed(std::size_t row, const QString& text);

 protected:
  void BuildEditor() override;
  void FormShow() override;
  void BeforeRead() override;
  void ShowFile() override;

 private:
  const toolkit::WindowLinks& links_;
  void EmptyTree();

  // The tree of the document's records, rebuilt from its bytes whenever they are shown.
  TMenuFile menu_file_;
  QTreeWidget* tree_ = nullptr;
};

}  // namespace menu
