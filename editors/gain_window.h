#pragma once

#include <array>

#include "formats/format.h"
#include "gain/gain_table.h"
#include "toolkit/editor_window.h"

class QLineEdit;
class QSlider;

namespace gain {

// The gain table editor: five track bars bound to the level fields of gain_table.bin, each
// with a field showing its level.
class GainTableEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  explicit GainTableEditor(const toolkit::WindowLinks& links);

 protected:
  void BuildEditor() override;
  void FormShow() override;
  void ShowFile() override;

 private:
  const toolkit::WindowLinks& links_;
  void LevelMoved(int row, int position);

  std::array<formats::Field, kRowCount> fields_{};
  std::array<QSlider*, kRowCount> track_bars_{};
  std::array<QLineEdit*, kRowCount> edits_{};
};

}  // namespace gain
