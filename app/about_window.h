#pragma once

#include "toolkit/form.h"

namespace app {

// The About window, shared by the main window and the editors.
class TForm4 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm4();
};

}  // namespace app
