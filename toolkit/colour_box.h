#pragma once

#include <QColor>
#include <QComboBox>

#include <cstdint>

namespace toolkit {

// A drop-down of the 16 standard colours by name, each with a swatch, headed by "Custom..."
// which opens the colour dialog. A colour that is not one of the 16 shows as its own entry
// right below "Custom...", with its swatch and its "#RRGGBB" value. Only the user's choice
// (`activated`) opens the dialog, never a colour set from code.
class ColourBox : public QComboBox {
  Q_OBJECT

 public:
  explicit ColourBox(QWidget* parent = nullptr);

  QColor Selected() const;
  // Selects the standard entry of that colour, or shows it as the custom colour entry.
  void SetSelected(const QColor& colour);

  // Wide enough for any entry, "#RRGGBB" included, so the box neither clips its text nor
  // changes width when a custom colour appears.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The user chose a colour from the list or the colour dialog (never a colour set by code).
  void ColourChosen();

 private:
  void Chosen(int index);
  void SetCustom(const QColor& colour);
  void DropCustom();
  bool HasCustom() const;
  QSize Widened(QSize hint) const;

  QColor shown_;  // the colour shown before the user's latest choice
};

}  // namespace toolkit
