#pragma once

#include <QString>

#include "formats/document_file.h"
#include "toolkit/editor_window.h"

class QLabel;
class QLineEdit;

namespace toolkit {
class Binder;
}

namespace display {

// The outer display text: shows the text of a 0061_0001.seem, switches the custom text on in a
// 004a_0001.seem and writes the new text into new 0061_0001.seem and 0062_0001.seem files.
// The editor's document is the 0061_0001.seem read; the new text is a document of its own,
// a new record of the same kind, which both files are written from.
class OuterDisplayTextWindow : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  OuterDisplayTextWindow();
  ~OuterDisplayTextWindow() override;

  // The new text, as the record it writes.
  const formats::Document& NewText() const { return new_text_; }

 protected:
  void BuildEditor() override;
  void FormShow() override;

 private:
  void Update();
  void ShowStatus(const QString& message);

  QLineEdit* edit1_ = nullptr;
  QLineEdit* edit2_ = nullptr;
  QLabel* status_ = nullptr;
  formats::Document new_text_;
  toolkit::Binder* new_text_binder_ = nullptr;
  // 0062_0001.seem, written beside the 0061_0001.seem of the editor's own file.
  formats::DocumentFile second_file_;
};

}  // namespace display
