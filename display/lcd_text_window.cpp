/*
 * Gives the outer display text window its caption, outer size, close-only title bar and centred
 * placement.
 */
#include "display/lcd_text_window.h"

namespace display {

TForm2::TForm2() : TForm(QStringLiteral("Form2"), QStringLiteral("Customize Outer LCD Display Text")) {
  SetOuterSize(360, 170);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

}  // namespace display
