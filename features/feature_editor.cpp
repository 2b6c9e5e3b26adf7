#include "features/feature_editor.h"

namespace features {

TForm3::TForm3() : TForm(QStringLiteral("Form3"), QStringLiteral("0032_0001 Seem Editor")) {
  SetOuterSize(758, 573);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

}  // namespace features
