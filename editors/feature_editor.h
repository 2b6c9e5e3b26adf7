#pragma once

#include "toolkit/editor_window.h"

namespace features {

// The 0032_0001.seem editor: a control for each field of the kind, in the frames and columns
// its description gives, every change written into the document at once. The bit setting
// dialog works on the same document, and each window shows what the other changes.
class FeatureEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  explicit FeatureEditor(const toolkit::WindowLinks& links);

 protected:
  void BuildEditor() override;
  void FormShow() override;

 private:
  void BuildMenu();

  const toolkit::WindowLinks& links_;
};

}  // namespace features
