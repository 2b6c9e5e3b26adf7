/*
 * Sets up the feature bits editor: a form generated from the kind's description, a File menu, and
 * a Tools command that brings up the bit setting dialog. Showing the window goes straight to
 * asking for a file.
 */
#include "editors/feature_editor.h"

#include <QMenu>
#include <QMenuBar>

#include "formats/kinds.h"
#include "toolkit/error_report.h"
#include "toolkit/field_form.h"

namespace features {

FeatureEditor::FeatureEditor(const toolkit::WindowLinks& links)
    : EditorWindow(QStringLiteral("Form3"), QStringLiteral("0032_0001 Seem Editor"),
                   formats::FeatureBits()),
      links_(links) {
  SetOuterSize(758, 573);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

void FeatureEditor::BuildEditor() {
  BuildMenu();
  toolkit::BuildFieldForm(Client(), Kind().Description(), Document().Fields(), Binding());
}

void FeatureEditor::BuildMenu() {
  AddFileMenu(QStringLiteral("&File"),
              {{"Openseemfile1", QStringLiteral("&Open seem file"), FileCommand::Open},
               {"Saveseemfile1", QStringLiteral("&Save seem file"), FileCommand::Save}});

  QMenu* tools = MenuBar()->addMenu(QStringLiteral("&Tools"));
  tools->setObjectName(QStringLiteral("Tools1"));
  QAction* modify = tools->addAction(QStringLiteral("&Modify Bit Setting"));
  modify->setObjectName(QStringLiteral("ModifyBitSetting1"));
  // The dialog is built from a reference to this editor, so it can only exist later. links_ is
  // held by reference and read at the click, which lets the dialog be filled in after this menu is
  // made.
  connect(modify, &QAction::triggered, this, toolkit::Guarded([this] {
            toolkit::ShowLinked(links_.bit_dialog, "bit setting dialog");
          }));

  // "About" is a command on the menu bar itself, not a menu.
  AddAboutCommand(links_, QStringLiteral("&About"));
}

void FeatureEditor::FormShow() { OpenFile(); }

}  // namespace features
