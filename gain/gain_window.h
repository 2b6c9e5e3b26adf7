#pragma once

#include <array>

#include "gain/gain_table.h"
#include "toolkit/editor_window.h"

class QLineEdit;
class QSlider;

namespace gain {

// The gain table editor: five track bars bound to the level bytes of gain_table.bin, each with
// a field showing its level.
class GainTableEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  explicit GainTableEditor(const toolkit::WindowLinks& links);

 protected:
  void BuildEditor() override;
  void FormShow() override;
  std::size_t ReadLimit() const override;
  void TakeFile(const QString& path, std::span<const std::uint8_t> bytes) override;
  void ShowFile() override;
  std::vector<std::uint8_t> BytesToSave() const override;
  std::vector<std::uint8_t> State() const override { return table_.Buffer().Snapshot(); }
  void RestoreState(std::span<const std::uint8_t> state) override;
  std::vector<seemio::Change> Changes(std::span<const std::uint8_t> before,
                                      std::span<const std::uint8_t> after) const override;

 private:
  const toolkit::WindowLinks& links_;
  void LevelMoved(int row, int position);

  TGainTable table_;
  std::array<QSlider*, kRowCount> track_bars_{};
  std::array<QLineEdit*, kRowCount> edits_{};
};

}  // namespace gain
