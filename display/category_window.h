#pragma once

#include "toolkit/form.h"

namespace display {

class TForm7 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm7();
};

}  // namespace display
