#pragma once

#include <functional>
#include <vector>

#include "features/feature_buffer.h"
#include "toolkit/editor_window.h"

class QAbstractButton;

namespace features {

struct FeatureRow;

// The 0032_0001.seem editor: one control for each row of the FeatureTable, every change
// written into the buffer at once. The bit setting dialog works on the same buffer.
class FeatureEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  explicit FeatureEditor(const toolkit::WindowLinks& links);

  // The one buffer that this window and the bit setting dialog read and change.
  FeatureBuffer& Buffer() { return buffer_; }
  const FeatureBuffer& Buffer() const { return buffer_; }
  // The bit setting dialog changed a bit of the buffer: one step in this window's history.
  void BitChanged(std::int32_t offset, int bit);
  // Runs after undo or redo has put back the buffer, so the bit dialog shows it too.
  std::function<void()> on_restored;

 protected:
  void BuildEditor() override;
  void FormShow() override;
  std::size_t ReadLimit() const override { return FeatureBuffer::kCapacity; }
  void TakeFile(const QString& path, std::span<const std::uint8_t> bytes) override;
  void ShowFile() override;
  std::vector<std::uint8_t> BytesToSave() const override;
  std::vector<std::uint8_t> State() const override { return buffer_.Snapshot(); }
  void RestoreState(std::span<const std::uint8_t> state) override;
  std::vector<seemio::Change> Changes(std::span<const std::uint8_t> before,
                                      std::span<const std::uint8_t> after) const override;

 private:
  void BuildControls();
  void BuildMenu();
  void FeatureClicked(const FeatureRow& row, bool checked);

  const toolkit::WindowLinks& links_;
  std::vector<QAbstractButton*> controls_;  // one for each row of the FeatureTable, in order
  FeatureBuffer buffer_;
};

}  // namespace features
