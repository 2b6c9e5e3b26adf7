#pragma once

#include "toolkit/window.h"

namespace app {

// The About window, shared by the main window and the editors.
class AboutWindow : public toolkit::Window {
  Q_OBJECT

 public:
  AboutWindow();

 protected:
  void BuildContent() override;
};

}  // namespace app
