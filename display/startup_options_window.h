#pragma once

#include <array>
#include <cstddef>

#include "display/startup_options.h"
#include "seemio/file_buffer.h"
#include "toolkit/editor_window.h"

class QCheckBox;

namespace display {

// The start-up options editor: five boxes bound to bytes of a copy of 004a_0001.seem. A click
// writes into the copy at once; the file changes only when the user saves.
class StartupOptionsEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  explicit StartupOptionsEditor(const toolkit::WindowLinks& links);

 protected:
  void BuildEditor() override;
  void FormShow() override;
  std::size_t ReadLimit() const override { return kStartupOptionsCapacity; }
  void TakeFile(const QString& path, std::span<const std::uint8_t> bytes) override;
  void ShowFile() override;
  std::vector<std::uint8_t> BytesToSave() const override;
  std::vector<std::uint8_t> State() const override { return buffer_.Snapshot(); }
  void RestoreState(std::span<const std::uint8_t> state) override;
  std::vector<seemio::Change> Changes(std::span<const std::uint8_t> before,
                                      std::span<const std::uint8_t> after) const override;

 private:
  const toolkit::WindowLinks& links_;
  void OptionClicked(std::size_t row, bool on);

  seemio::TFileBuffer buffer_{kStartupOptionsCapacity};
  std::array<QCheckBox*, StartupOptionTable.size()> boxes_{};
};

}  // namespace display
