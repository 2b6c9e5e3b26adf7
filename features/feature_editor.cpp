#include "features/feature_editor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include <map>
#include <string_view>
#include <utility>

#include "features/compact_font.h"
#include "features/feature_table.h"
#include "seemio/file_access.h"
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

FeatureEditor::FeatureEditor(const toolkit::WindowLinks& links)
    : EditorWindow(QStringLiteral("Form3"), QStringLiteral("0032_0001 Seem Editor"), FileName()),
      links_(links) {
  SetOuterSize(758, 573);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
  BuildMenu();
  BuildControls();
}

void FeatureEditor::BuildMenu() {
  // This window's menus carry no mnemonics.
  AddFileMenu(QStringLiteral("File"),
              {{"Openseemfile1", QStringLiteral("Open seem file"), FileCommand::Open},
               {"Saveseemfile1", QStringLiteral("Save seem file"), FileCommand::Save}});

  QMenu* tools = MenuBar()->addMenu(QStringLiteral("Tools"));
  tools->setObjectName(QStringLiteral("Tools1"));
  QAction* modify = tools->addAction(QStringLiteral("Modify Bit Setting"));
  modify->setObjectName(QStringLiteral("ModifyBitSetting1"));
  connect(modify, &QAction::triggered, this, toolkit::Guarded([this] {
            toolkit::ShowLinked(links_.bit_dialog, "bit setting dialog");
          }));

  // "About" is a command on the menu bar itself, not a menu.
  AddAboutCommand(links_, QStringLiteral("About"));
}

void FeatureEditor::BuildControls() {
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
            toolkit::Guarded([this, &row](bool checked) { FeatureClicked(row, checked); }));
    TieToByte(control, static_cast<std::size_t>(row.byte));
    controls_.push_back(control);
  }
}

void FeatureEditor::FormShow() { OpenFile(); }

void FeatureEditor::TakeFile(const QString& /*path*/, std::span<const std::uint8_t> bytes) {
  buffer_.Assign(bytes);
}

void FeatureEditor::ShowFile() {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const FeatureRow& row = FeatureTable()[i];
    const bool state = ControlState(row, buffer_);
    // A selected radio button cannot be deselected from code; selecting its partner does it.
    if (row.kind == FeatureKind::Radio && !state) continue;
    controls_[i]->setChecked(state);
  }
}

std::vector<std::uint8_t> FeatureEditor::BytesToSave() {
  const auto contents = buffer_.Contents();
  return {contents.begin(), contents.end()};
}

void FeatureEditor::FeatureClicked(const FeatureRow& row, bool checked) {
  if (Refreshing()) return;
  ApplyControlState(row, buffer_, checked);
}

}  // namespace features
