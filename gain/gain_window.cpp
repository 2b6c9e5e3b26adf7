#include "gain/gain_window.h"

namespace gain {

TForm5::TForm5() : TForm(QStringLiteral("Form5"), QStringLiteral("Gain Table Editor")) {
  SetOuterSize(347, 260);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

}  // namespace gain
