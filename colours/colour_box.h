#pragma once

#include <QColor>
#include <QComboBox>

#include <cstdint>

namespace colours {

// A drop-down of the 16 standard colours by name, each with a swatch, headed by "Custom..."
// which opens the colour dialog. A colour that is not one of the 16 shows in the custom
// entry. Only the user's choice (`activated`) opens the dialog, never a colour set from code.
class ColourBox : public QComboBox {
  Q_OBJECT

 public:
  explicit ColourBox(QWidget* parent = nullptr);

  QColor Selected() const;
  // Selects the standard entry of that colour, or shows it in the custom entry.
  void SetSelected(const QColor& colour);

 private:
  void Chosen(int index);
  void SetCustom(const QColor& colour);

  QColor shown_;  // the colour shown before the user's latest choice
};

}  // namespace colours
