#pragma once

#include "toolkit/editor_window.h"

namespace described {

// The editor of a kind described in a file: a frame for each of its groups, and in it a check
// box for each switch, a radio button for each radio, a level for each number (a slider with
// the number beside it), a combo box for each choice and a line edit for each text, each
// named for screen readers by its label. Titled with the description's title and the file.
class DescribedKindEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  DescribedKindEditor(const formats::Format& kind, const toolkit::WindowLinks& links);

 protected:
  void BuildEditor() override;
  void FormShow() override;

 private:
  const toolkit::WindowLinks& links_;
};

// The object name of the window of a described kind: "Kind_ringer".
QString DescribedWindowName(const formats::Format& kind);

}  // namespace described
