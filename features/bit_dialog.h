#pragma once

#include "toolkit/form.h"

namespace features {

class TForm3;

class TForm6 : public toolkit::TForm {
  Q_OBJECT

 public:
  explicit TForm6(TForm3& form3);

 private:
  TForm3& form3_;
};

}  // namespace features
