#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "toolkit/window.h"

class QCheckBox;
class QLineEdit;

namespace features {

class FeatureEditor;

// Reads and changes any single bit of the feature editor's document by byte offset. It has no
// bytes of its own: it listens to that document, as the editor's controls do, so each window
// shows what the other changes.
class BitSettingDialog : public toolkit::Window {
  Q_OBJECT

 public:
  explicit BitSettingDialog(FeatureEditor& editor);
  ~BitSettingDialog() override;

 protected:
  void BuildContent() override;
  void FormShow() override;

 private:
  void Seek();
  void BitClicked(int bit, bool checked);
  // Sets the boxes from the byte sought, or disables them where it lies past the file's end.
  void ShowByte();

  QLineEdit* edit1_ = nullptr;
  std::array<QCheckBox*, 8> bit_boxes_{};  // "Bit 0" to "Bit 7"

  FeatureEditor& editor_;
  // The byte of the last Seek since the dialog was last shown; none before one.
  std::optional<std::int32_t> seek_offset_;
  bool refreshing_ = false;
  int observer_ = 0;
};

}  // namespace features
