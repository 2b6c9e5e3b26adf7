#pragma once

#include <array>
#include <cstdint>

#include "toolkit/window.h"

class QCheckBox;
class QLineEdit;

namespace features {

class FeatureEditor;

// Reads and changes any single bit of the feature editor's buffer by byte offset. It has no
// buffer of its own, and neither window tells the other of a change.
class BitSettingDialog : public toolkit::Window {
  Q_OBJECT

 public:
  explicit BitSettingDialog(FeatureEditor& editor);

 protected:
  void BuildContent() override;
  void FormShow() override;

 private:
  void Seek();
  void BitClicked(int bit, bool checked);

  QLineEdit* edit1_ = nullptr;
  std::array<QCheckBox*, 8> bit_boxes_{};  // "Bit 0" to "Bit 7"

  FeatureEditor& editor_;
  std::int32_t seek_offset_ = 0;
  bool refreshing_ = false;
};

}  // namespace features
