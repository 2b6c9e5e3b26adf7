#include "colours/scheme_window.h"

namespace colours {

TForm10::TForm10() : TForm(QStringLiteral("Form10"), QStringLiteral("Color Scheme Editor(spcolor.sch)")) {
  SetOuterSize(1029, 526);
  SetTitleButtons(toolkit::TitleButtons::MinimiseClose);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

}  // namespace colours
