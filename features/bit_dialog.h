#pragma once

#include <array>
#include <cstdint>

#include "toolkit/form.h"

class QCheckBox;
class QLineEdit;

namespace features {

class TForm3;

// Reads and changes any single bit of the feature editor's buffer by byte offset. It has no
// buffer of its own, and neither window tells the other of a change.
class TForm6 : public toolkit::TForm {
  Q_OBJECT

 public:
  explicit TForm6(TForm3& form3);

 protected:
  void FormShow() override;

 private:
  void Button1Click();
  void Button2Click();
  void BitClick(int bit, bool checked);

  QLineEdit* edit1_;
  std::array<QCheckBox*, 8> bit_boxes_{};  // "Bit 0" to "Bit 7"

  TForm3& form3_;
  std::int32_t SeekOffset = 0;
  bool Refreshing = false;
};

}  // namespace features
