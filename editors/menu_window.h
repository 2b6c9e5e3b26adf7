#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "formats/menu_file.h"
#include "toolkit/editor_window.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace menu {

// The menu editor: the main menu tree of mma_ucp, whose entries the user renames in place.
// The tree's shape is the file's records; each label is its entry's name field.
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
  bool FocusField(const seemio::Change& change) override;

 private:
  const toolkit::WindowLinks& links_;
  void EmptyTree();
  // The tree of the document's records, built anew when a file is read.
  void BuildTree();
  // Each entry's label shows its name as the document holds it; `field`, where given, is the
  // one whose name changed.
  void ShowNames(const formats::Field* field);
  QTreeWidgetItem* ItemOf(std::size_t record) const;

  TMenuFile menu_file_;
  QTreeWidget* tree_ = nullptr;
  std::vector<QTreeWidgetItem*> items_;  // by record
};

}  // namespace menu
