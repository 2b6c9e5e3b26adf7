#include "features/feature_editor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenuBar>
#include <QRadioButton>

#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "features/compact_font.h"
#include "features/feature_table.h"
#include "seemio/file_access.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"

namespace features {
namespace {

QString FileName() { return QStringLiteral("0032_0001.seem"); }

QAbstractButton* MakeControl(const FeatureRow& row, QWidget* parent) {
  const QString caption = QString::fromUtf8(row.caption);
  QAbstractButton* control;
  if (row.kind == FeatureKind::Radio) {
    control = new QRadioButton(caption, parent);
  } else {
    control = new QCheckBox(caption, parent);
  }
  control->setObjectName(QString::fromUtf8(row.control));
  return control;
}

}  // namespace

TForm3::TForm3() : TForm(QStringLiteral("Form3"), QStringLiteral("0032_0001 Seem Editor")) {
  SetOuterSize(758, 573);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
  BuildMenu();
  BuildControls();
}

void TForm3::BuildMenu() {
  QMenu* file = MenuBar()->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("File1"));
  QAction* open = file->addAction(QStringLiteral("Open seem file"));
  open->setObjectName(QStringLiteral("Openseemfile1"));
  connect(open, &QAction::triggered, this, toolkit::Guarded([this] { Openseemfile1Click(); }));
  save_action_ = file->addAction(QStringLiteral("Save seem file"));
  save_action_->setObjectName(QStringLiteral("Saveseemfile1"));
  save_action_->setEnabled(false);
  connect(save_action_, &QAction::triggered, this,
          toolkit::Guarded([this] { Saveseemfile1Click(); }));

  QMenu* tools = MenuBar()->addMenu(QStringLiteral("Tools"));
  tools->setObjectName(QStringLiteral("Tools1"));
  QAction* modify = tools->addAction(QStringLiteral("Modify Bit Setting"));
  modify->setObjectName(QStringLiteral("ModifyBitSetting1"));
  connect(modify, &QAction::triggered, this,
          toolkit::Guarded([this] { ModifyBitSetting1Click(); }));

  // "About" is a command on the menu bar itself, not a menu.
  AddAboutCommand(QStringLiteral("About"));  // this window's menus carry no mnemonics
}

void TForm3::BuildControls() {
  QWidget* client = Client();
  UseCompactFont(client);

  std::map<std::string_view, std::pair<const FeatureFrame*, QGroupBox*>> frames;
  int number = 0;
  for (const FeatureFrame& frame : FeatureFrames()) {
    auto* box = new QGroupBox(QString::fromUtf8(frame.caption), client);
    box->setObjectName(QStringLiteral("GroupBox%1").arg(++number));
    box->setGeometry(frame.left, frame.top, frame.width, frame.height);
    frames[frame.caption] = {&frame, box};
  }

  for (const FeatureRow& row : FeatureTable()) {
    const auto [frame, box] = frames.at(row.frame);
    // Controls reach to the frame's right edge, less its border.
    const int width = frame->width - kFeatureLeft - 2;
    QAbstractButton* control = MakeControl(row, row.window_child ? client : box);
    if (row.window_child) {
      control->setGeometry(frame->left + kFeatureLeft, frame->top + row.top, width, kFeatureHeight);
      control->raise();  // above the frame it is drawn over
    } else {
      control->setGeometry(kFeatureLeft, row.top, width, kFeatureHeight);
    }
    connect(control, &QAbstractButton::toggled, this,
            toolkit::Guarded([this, &row](bool checked) { FeatureClick(row, checked); }));
    controls_.push_back(control);
  }
}

void TForm3::FormShow() { OpenSeemFile(); }

void TForm3::OpenSeemFile() {
  const std::optional<QString> path = toolkit::AskOpenPath(FileName());
  if (!path) return;
  path_ = *path;
  save_action_->setEnabled(true);
  LoadSeemFile();
}

void TForm3::LoadSeemFile() {
  if (!toolkit::TryFileOperation([this] { seemio::LoadWhole(buffer_, path_); })) return;
  RefreshChecks();
}

void TForm3::RefreshChecks() {
  toolkit::ScopedFlag refreshing(Refreshing);
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const FeatureRow& row = FeatureTable()[i];
    const bool state = ControlState(row, buffer_);
    // A selected radio button cannot be deselected from code; selecting its partner does it.
    if (row.kind == FeatureKind::Radio && !state) continue;
    controls_[i]->setChecked(state);
  }
}

void TForm3::FeatureClick(const FeatureRow& row, bool checked) {
  if (Refreshing) return;
  ApplyControlState(row, buffer_, checked);
}

void TForm3::Openseemfile1Click() { OpenSeemFile(); }

void TForm3::Saveseemfile1Click() {
  const std::optional<QString> path = toolkit::AskSavePath(FileName());
  if (!path) return;
  toolkit::TryFileOperation([&] { seemio::SaveWhole(buffer_, *path); });
}

void TForm3::ModifyBitSetting1Click() { toolkit::ShowFormNamed("Form6"); }

}  // namespace features
