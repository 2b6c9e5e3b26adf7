#pragma once

#include "toolkit/form.h"

namespace colours {

class TForm10 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm10();
};

}  // namespace colours
