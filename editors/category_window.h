#pragma once

#include "formats/document_file.h"
#include "toolkit/window.h"

class QLineEdit;

namespace toolkit {
class Binder;
}

namespace display {

// Writes a new 0259_0005.seem holding the name the user gives the "General" category. The
// window holds a new category record, its field tied to the name typed.
class CategoryNameWindow : public toolkit::Window {
  Q_OBJECT

 public:
  CategoryNameWindow();
  ~CategoryNameWindow() override;

  // The record the window writes.
  const formats::Document& Document() const { return file_.Doc(); }

 protected:
  void BuildContent() override;

 private:
  void Create();

  QLineEdit* edit1_ = nullptr;
  // The record, and the file last written, which a later write replaces without asking.
  formats::DocumentFile file_;
  toolkit::Binder* binder_ = nullptr;
};

}  // namespace display
