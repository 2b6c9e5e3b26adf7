#include "display/startup_options_window.h"

namespace display {

TForm8::TForm8() : TForm(QStringLiteral("Form8"), QStringLiteral("004a_0001 Seem Editor")) {
  SetOuterSize(400, 190);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

}  // namespace display
