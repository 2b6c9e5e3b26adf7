#pragma once

#include <QWidget>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>

#include "formats/colour_scheme.h"
#include "render/scheme_preview.h"

class QComboBox;

namespace toolkit {
class ColourBox;
}

namespace colours {

using toolkit::ColourBox;
class PreviewScreen;

// The scheme as the handset shows it, beside the rows that edit it: it shows the scheme it is
// given (the editor gives it its document at every change), outlines where the colour of the
// row under the mouse or in focus paints, and a click on the screen focuses the colour box of
// the colour clicked.
class SchemePreviewPane : public QWidget {
  Q_OBJECT

 public:
  explicit SchemePreviewPane(QWidget* parent = nullptr);

  // The row of entry `entry` (0 to 48): its colour box, and every control of the row, whose
  // hover or focus outlines the colour.
  void AddRow(std::size_t entry, ColourBox* colour, std::initializer_list<QWidget*> controls);
  void ShowScheme(const ColorScheme& scheme);

  PreviewView View() const;
  void SetView(PreviewView view);
  const ColorScheme& Scheme() const { return scheme_; }
  // The entry whose regions are outlined: the hovered row's, else the focused row's.
  std::optional<std::size_t> Outlined() const;
  // The screen as drawn now, outlines included, one logical pixel per pixel.
  QImage Grab() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Clicked(std::size_t entry);
  void Focused(std::size_t entry);
  void Redraw();

  QComboBox* view_box_;
  PreviewScreen* screen_;
  std::array<ColourBox*, kEntryCount> boxes_{};
  ColorScheme scheme_;
  std::optional<std::size_t> hovered_, focused_;
};

}  // namespace colours
