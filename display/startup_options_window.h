#pragma once

#include "toolkit/form.h"

namespace display {

class TForm8 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm8();
};

}  // namespace display
