#pragma once

#include "toolkit/form.h"

class QCloseEvent;

namespace app {

// The main window: one button for each feature, "Quit" and "About".
class TForm1 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm1();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Button5Click();
  void Quit1Click();
};

}  // namespace app
