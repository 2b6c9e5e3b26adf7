#pragma once

#include "toolkit/form.h"

namespace menu {

class TForm9 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm9();
};

}  // namespace menu
