#pragma once

#include "toolkit/form.h"

namespace gain {

class TForm5 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm5();
};

}  // namespace gain
