#include "editors/startup_options_window.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "formats/kinds.h"
#include "toolkit/error_report.h"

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
  auto* layout = new QVBoxLayout(Client());
  for (std::size_t row = 0; row < StartupOptionTable.size(); ++row) {
    const StartupOption& option = StartupOptionTable[row];
    auto* box = new QCheckBox(QString::fromUtf8(option.caption), Client());
    box->setObjectName(QString::fromUtf8(option.box));
    layout->addWidget(box);
    fields_[row] = FieldOf(option.key);
    connect(box, &QCheckBox::toggled, this,
            toolkit::Guarded([this, row](bool on) { OptionClicked(row, on); }));
    TieToField(box, fields_[row]);
    boxes_[row] = box;
  }
  layout->addStretch();

  AddFileMenu(QStringLiteral("&File"),
              {{"Openseemfile1", QStringLiteral("&Open seem file"), FileCommand::Open},
               {"Saveseemfile1", QStringLiteral("&Save seem file"), FileCommand::Save}});
  // "About" is a command on the menu bar itself, as on the main window.
  AddAboutCommand(links_);
}

// The read runs each time the window is shown, and from "Open seem file".
void StartupOptionsEditor::FormShow() { OpenFile(); }

void StartupOptionsEditor::ShowFile() {
  for (std::size_t row = 0; row < boxes_.size(); ++row) {
    boxes_[row]->setChecked(std::get<bool>(Document().Get(fields_[row])));
  }
}

void StartupOptionsEditor::OptionClicked(std::size_t row, bool on) {
  if (Refreshing()) return;
  SetField(fields_[row], on);
}

}  // namespace display
