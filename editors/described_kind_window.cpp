/*
 * Builds an editor window for a file kind from its Format alone: the object name, title, form and
 * bindings all come from the description, so a new kind needs no code here.
 */
#include "editors/described_kind_window.h"

#include "toolkit/field_form.h"
#include "toolkit/file_steps.h"

namespace described {

QString DescribedWindowName(const formats::Format& kind) {
  return QStringLiteral("Kind_") + toolkit::FromUtf8(kind.Name());
}

DescribedKindEditor::DescribedKindEditor(const formats::Format& kind,
                                         const toolkit::WindowLinks& links)
    : EditorWindow(DescribedWindowName(kind), toolkit::FromUtf8(kind.Title()), kind),
      links_(links) {
  // No outer size is fixed, since the number of controls depends on the description.
  SetTitleButtons(toolkit::TitleButtons::MinimiseMaximiseClose);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

void DescribedKindEditor::BuildEditor() {
  // Binding() ties each control made here to its field of the document.
  toolkit::BuildFieldForm(Client(), Kind().Description(), Document().Fields(), Binding());
  AddFileMenu(QStringLiteral("&File"),
              {{"Open1", QStringLiteral("&Open\u2026"), FileCommand::Open},
               {"Save1", QStringLiteral("&Save\u2026"), FileCommand::Save}});
  AddAboutCommand(links_);
}

// Showing the window asks for a file, as the built-in editors do.
void DescribedKindEditor::FormShow() { OpenFile(); }

}  // namespace described
