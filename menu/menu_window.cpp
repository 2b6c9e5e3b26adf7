#include "menu/menu_window.h"

namespace menu {

TForm9::TForm9() : TForm(QStringLiteral("Form9"), QStringLiteral("Menu Editor(mma_ucp)")) {
  SetOuterSize(232, 534);
  SetTitleButtons(toolkit::TitleButtons::MinimiseClose);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

}  // namespace menu
