/*
 * Switches a widget to 10-pixel Arial, or else Helvetica, keeping its other font attributes.
 */
#include "features/compact_font.h"

#include <QFont>
#include <QWidget>

namespace features {

void UseCompactFont(QWidget* widget) {
  QFont font = widget->font();
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Helvetica")});
  font.setPixelSize(10);
  widget->setFont(font);
}

}  // namespace features
