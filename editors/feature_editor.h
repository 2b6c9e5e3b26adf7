#pragma once

#include <vector>

#include "formats/format.h"
#include "toolkit/editor_window.h"

class QAbstractButton;

namespace features {

struct FeatureRow;

// The 0032_0001.seem editor: one control for each row of the FeatureTable, every change
// written into the document at once. The bit setting dialog works on the same document, and
// each window shows what the other changes.
class FeatureEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  explicit FeatureEditor(const toolkit::WindowLinks& links);

 protected:
  void BuildEditor() override;
  void FormShow() override;
  void ShowFile() override;

 private:
  void BuildControls();
  void BuildMenu();
  void FeatureClicked(const formats::Field& field, bool checked);

  const toolkit::WindowLinks& links_;
  // One for each row of the FeatureTable, in order, with its field.
  std::vector<QAbstractButton*> controls_;
  std::vector<formats::Field> fields_;
};

}  // namespace features
