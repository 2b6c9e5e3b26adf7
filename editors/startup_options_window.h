#pragma once

#include "toolkit/editor_window.h"

namespace display {

// The start-up options editor: a box for each option field of a 004a_0001.seem. A click
// writes into the document at once; the file changes only when the user saves.
class StartupOptionsEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  explicit StartupOptionsEditor(const toolkit::WindowLinks& links);

 protected:
  void BuildEditor() override;
  void FormShow() override;

 private:
  const toolkit::WindowLinks& links_;
};

}  // namespace display
