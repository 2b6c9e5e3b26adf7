#include "editors/gain_window.h"

#include "formats/kinds.h"
#include "toolkit/field_form.h"

namespace gain {

GainTableEditor::GainTableEditor(const toolkit::WindowLinks& links)
    : EditorWindow(QStringLiteral("Form5"), QStringLiteral("Gain Table Editor"),
                   formats::GainTable()),
      links_(links) {
  SetOuterSize(347, 260);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

void GainTableEditor::BuildEditor() {
  toolkit::BuildFieldForm(Client(), Kind().Description(), Document().Fields(), Binding());
  AddFileMenu(QStringLiteral("&File"),
              {{"OpenGainTable1", QStringLiteral("&Open Gain Table"), FileCommand::Open},
               {"SaveGainTable1", QStringLiteral("&Save Gain Table"), FileCommand::Save}});
  AddAboutCommand(links_);
}

// Reading only shows the levels: a slider set from the file writes nothing back, so a level
// above 8 stays in the file until the user moves its slider.
void GainTableEditor::FormShow() { OpenFile(); }

}  // namespace gain
