#pragma once

#include "toolkit/form.h"

class QLineEdit;

namespace display {

// Writes a new 0259_0005.seem holding the name the user gives the "General" category.
class TForm7 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm7();

 private:
  void Button1Click();

  QLineEdit* edit1_;
};

}  // namespace display
