#include "features/bit_dialog.h"

#include "features/feature_editor.h"

namespace features {

TForm6::TForm6(TForm3& form3)
    : TForm(QStringLiteral("Form6"), QStringLiteral("Modify bit setting")), form3_(form3) {
  SetOuterSize(212, 241);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::AtScreenPosition, QPoint(560, 132));
}

}  // namespace features
