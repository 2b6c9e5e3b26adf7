#pragma once

#include <QString>

#include <array>

#include "formats/colour_scheme.h"
#include "formats/format.h"
#include "toolkit/editor_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace toolkit {
class ColourBox;
}

namespace colours {

class SchemePreviewPane;

// The colour scheme editor: the style name and the 49 colours of spcolor.sch with their
// extra values, bound to the fields of its document. A scheme opened keeps its header, trail
// byte and hidden slots; a new one, and the missing end of a short file, come from the
// new-scheme image.
class ColourSchemeEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  explicit ColourSchemeEditor(const toolkit::WindowLinks& links);

 protected:
  void BuildEditor() override;
  void FormShow() override;
  void CheckEdits() const override;

 private:
  const toolkit::WindowLinks& links_;
  struct Row {
    QLabel* label;
    QLineEdit* extra;
    toolkit::ColourBox* colour;
    formats::Field colour_field;
    formats::Field extra_field;
  };

  void NewScheme();
  void BuildControls(QWidget* content);
  void ShowPreview();

  QLineEdit* edit1_ = nullptr;
  QPushButton* button1_ = nullptr;
  SchemePreviewPane* preview_ = nullptr;
  std::array<Row, kEntryCount> rows_{};
};

}  // namespace colours
