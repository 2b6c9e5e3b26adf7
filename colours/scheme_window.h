#pragma once

#include <QString>

#include <array>

#include "colours/colour_scheme.h"
#include "toolkit/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace colours {

class ColourBox;

// The colour scheme editor: the style name and the 49 colours of spcolor.sch with their
// extra values. It keeps the bytes of the scheme last opened, so that saving an opened
// scheme carries its header, trail byte and hidden slots over unchanged.
class TForm10 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm10();

 protected:
  void FormShow() override;

 private:
  struct Row {
    QLabel* label;
    QLineEdit* extra;
    ColourBox* colour;
  };

  void Newcolorscheme1Click();
  void Opencolorscheme1Click();
  void Button1Click();

  void ClearControls();
  void ReadSchemeFile();
  void ShowScheme();

  QLineEdit* edit1_;
  QPushButton* button1_;
  std::array<Row, kEntryCount> rows_{};

  // Starts as the new-scheme image, so that a scheme saved before any "New" or "Open" still
  // gets a header and trail byte the handset knows.
  SchemeImage scheme_image_ = NewSchemeImage();
  QString scheme_file_name_;
  bool new_scheme_mode_ = false;
};

}  // namespace colours
