#pragma once

#include <QString>

#include "toolkit/form.h"

class QLabel;
class QLineEdit;

namespace display {

// The outer display text: shows the text of a 0061_0001.seem, switches the custom text on in a
// 004a_0001.seem and writes the new text into new 0061_0001.seem and 0062_0001.seem files.
class TForm2 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm2();

 protected:
  void FormShow() override;

 private:
  void Button1Click();
  void WriteTextRecord(const QString& path);
  void ShowStatus(const QString& message);

  QLineEdit* edit1_;
  QLineEdit* edit2_;
  QLabel* status_;
  // The files last chosen; the window keeps them while hidden.
  QString text_path_;
  QString options_path_;
};

}  // namespace display
