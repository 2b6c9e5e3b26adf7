/*
 * Gives the category name dialog its caption, outer size, close-only title bar and centred
 * placement.
 */
#include "display/category_window.h"

namespace display {

TForm7::TForm7() : TForm(QStringLiteral("Form7"), QStringLiteral("Custom \"General\" Category Name")) {
  SetOuterSize(300, 110);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

}  // namespace display
