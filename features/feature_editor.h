#pragma once

#include "toolkit/form.h"

namespace features {

class TForm3 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm3();
};

}  // namespace features
