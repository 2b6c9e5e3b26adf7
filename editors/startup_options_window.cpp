#include "editors/startup_options_window.h"

#include "formats/kinds.h"
#include "toolkit/field_form.h"

namespace display {

StartupOptionsEditor::StartupOptionsEditor(const toolkit::WindowLinks& links)
    : EditorWindow(QStringLiteral("Form8"), QStringLiteral("004a_0001 Seem Editor"),
                   formats::StartupOptions()),
      links_(links) {
  SetOuterSize(450, 230);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

void StartupOptionsEditor::BuildEditor() {
  toolkit::BuildFieldForm(Client(), Kind().Description(), Document().Fields(), Binding());
  AddFileMenu(QStringLiteral("&File"),
              {{"Openseemfile1", QStringLiteral("&Open seem file"), FileCommand::Open},
               {"Saveseemfile1", QStringLiteral("&Save seem file"), FileCommand::Save}});
  // "About" is a command on the menu bar itself, as on the main window.
  AddAboutCommand(links_);
}

// The read runs each time the window is shown, and from "Open seem file".
void StartupOptionsEditor::FormShow() { OpenFile(); }

}  // namespace display
