#pragma once

#include <QString>

#include <array>

#include "formats/colour_scheme.h"
#include "formats/format.h"
#include "toolkit/editor_window.h"

class QGridLayout;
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
  void ClientWidthChanged(int width) override;
  // The rows with the preview beside them, where it is shown.
  int ClientWidthWanted() const override;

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
  // The width the client area needs for the preview beside the rows.
  int WidthBeside() const;
  // The preview beside the rows where the client area is wide enough, else below them.
  void ArrangePreview();
  void BuildControls(QWidget* content);
  void ShowPreview();

  QLineEdit* edit1_ = nullptr;
  QPushButton* button1_ = nullptr;
  SchemePreviewPane* preview_ = nullptr;
  QGridLayout* rows_grid_ = nullptr;
  QGridLayout* arrangement_ = nullptr;  // the rows, and the preview beside or below them
  bool preview_beside_ = true;
  int client_width_ = 0;  // as the window last gave it
  std::array<Row, kEntryCount> rows_{};
};

}  // namespace colours
