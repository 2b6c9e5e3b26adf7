/*
 * Shows the start-up options as check boxes and edits them in a buffer. Opening loads the buffer
 * and then sets the boxes from it, a click changes one byte in the buffer, and saving writes the
 * buffer to a path the user picks. The table row is the index that ties a box to its byte.
 */
#include "display/startup_options_window.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QVBoxLayout>

#include <optional>

#include "seemio/file_access.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"

namespace display {
namespace {

const QString kFileName = QStringLiteral("004a_0001.seem");

}  // namespace

TForm8::TForm8() : TForm(QStringLiteral("Form8"), QStringLiteral("004a_0001 Seem Editor")) {
  SetOuterSize(450, 230);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);

  auto* layout = new QVBoxLayout(Client());
  for (std::size_t row = 0; row < StartupOptionTable.size(); ++row) {
    const StartupOption& option = StartupOptionTable[row];
    auto* box = new QCheckBox(QString::fromUtf8(option.caption), Client());
    box->setObjectName(QString::fromUtf8(option.box));
    layout->addWidget(box);
    // The row is captured by value, as the loop variable is gone when a click arrives.
    connect(box, &QCheckBox::toggled, this,
            toolkit::Guarded([this, row](bool on) { CheckBoxClick(row, on); }));
    boxes_[row] = box;
  }
  layout->addStretch();

  QMenu* file = MenuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  QAction* open = file->addAction(QStringLiteral("&Open seem file"));
  open->setObjectName(QStringLiteral("Openseemfile1"));
  connect(open, &QAction::triggered, this, toolkit::Guarded([this] { Openseemfile1Click(); }));
  QAction* save = file->addAction(QStringLiteral("&Save seem file"));
  save->setObjectName(QStringLiteral("Saveseemfile1"));
  connect(save, &QAction::triggered, this, toolkit::Guarded([this] { Saveseemfile1Click(); }));
  // "About" is a command on the menu bar itself, as on the main window.
  AddAboutCommand();
}

void TForm8::FormShow() { Openseemfile1Click(); }

// The read: run each time the window is shown, and by "Open seem file" as in the
// 0032_0001.seem editor.
void TForm8::Openseemfile1Click() {
  const std::optional<QString> path = toolkit::AskOpenPath(kFileName);
  // On cancel the buffer and the boxes stay as they were.
  if (!path) return;
  path_ = *path;
  // After a failed read the boxes are not refreshed.
  if (!toolkit::TryFileOperation([&] { seemio::LoadWhole(buffer_, *path); })) return;
  RefreshChecks();
}

void TForm8::RefreshChecks() {
  // setChecked emits toggled when a box's state changes. Without the flag, loading a file whose
  // byte 39 is 0 while CheckBox2 is ticked would write 2 into the buffer just read.
  const toolkit::ScopedFlag refreshing(refreshing_);
  for (std::size_t row = 0; row < boxes_.size(); ++row) {
    boxes_[row]->setChecked(OptionIsOn(buffer_, row));
  }
}

void TForm8::CheckBoxClick(std::size_t row, bool on) {
  if (refreshing_) return;
  SetOption(buffer_, row, on);
}

void TForm8::Saveseemfile1Click() {
  const std::optional<QString> path = toolkit::AskSavePath(kFileName);
  if (!path) return;
  // Clicks have already reached the buffer, so the boxes are not read again here.
  toolkit::TryFileOperation([&] { seemio::SaveWhole(buffer_, *path); });
}

}  // namespace display
