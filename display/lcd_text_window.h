#pragma once

#include "toolkit/form.h"

namespace display {

class TForm2 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm2();
};

}  // namespace display
