#pragma once

#include "toolkit/editor_window.h"

namespace gain {

// The gain table editor: a slider for each level field of gain_table.bin, each with a field
// showing its level as stored.
class GainTableEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  explicit GainTableEditor(const toolkit::WindowLinks& links);

 protected:
  void BuildEditor() override;
  void FormShow() override;

 private:
  const toolkit::WindowLinks& links_;
};

}  // namespace gain
