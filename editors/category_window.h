#pragma once

#include "seemio/file_session.h"
#include "toolkit/window.h"

class QLineEdit;

namespace display {

// Writes a new 0259_0005.seem holding the name the user gives the "General" category.
class CategoryNameWindow : public toolkit::Window {
  Q_OBJECT

 public:
  CategoryNameWindow();

 protected:
  void BuildContent() override;

 private:
  void Create();

  QLineEdit* edit1_ = nullptr;
  // The file last written, which a later write replaces without asking.
  seemio::FileSession session_;
};

}  // namespace display
