#pragma once

#include "toolkit/window.h"

class QCloseEvent;

namespace app {

class FormSet;

// The main window: one button for each feature, "Quit" and "About".
class MainWindow : public toolkit::Window {
  Q_OBJECT

 public:
  // The buttons show the windows of `forms`, which start-up creates after this one.
  MainWindow(const FormSet& forms, const toolkit::WindowLinks& links);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void RemoveGprsText();
  void Quit();

  const FormSet& forms_;
};

}  // namespace app
