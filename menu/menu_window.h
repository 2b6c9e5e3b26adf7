#pragma once

#include <QString>

#include <cstddef>
#include <optional>

#include "menu/menu_file.h"
#include "toolkit/form.h"

class QTreeWidget;

namespace menu {

class TForm9 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm9();
  ~TForm9() override;

  // Ends an in-place edit of the entry of record `row` with the text typed. Gives the label
  // to show, or nothing when the text is refused (the "Error" box follows once the editor
  // has closed).
  std::optional<QString> TreeView1Edited(std::size_t row, const QString& text);

 protected:
  void FormShow() override;

 private:
  void Openmmaucp1Click();
  void Savemmaucp1Click();
  void EmptyTree();
  void FillTree();

  TMenuFile menu_file_;
  QString path_;  // the path of the last open dialog
  QTreeWidget* TreeView1;
};

}  // namespace menu
