#include "features/feature_editor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <ranges>
#include <string_view>
#include <tuple>
#include <vector>

#include "features/feature_changes.h"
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
}

void FeatureEditor::BuildEditor() {
  BuildMenu();
  BuildControls();
}

void FeatureEditor::BuildMenu() {
  AddFileMenu(QStringLiteral("&File"),
              {{"Openseemfile1", QStringLiteral("&Open seem file"), FileCommand::Open},
               {"Saveseemfile1", QStringLiteral("&Save seem file"), FileCommand::Save}});

  QMenu* tools = MenuBar()->addMenu(QStringLiteral("&Tools"));
  tools->setObjectName(QStringLiteral("Tools1"));
  QAction* modify = tools->addAction(QStringLiteral("&Modify Bit Setting"));
  modify->setObjectName(QStringLiteral("ModifyBitSetting1"));
  connect(modify, &QAction::triggered, this, toolkit::Guarded([this] {
            toolkit::ShowLinked(links_.bit_dialog, "bit setting dialog");
          }));

  // "About" is a command on the menu bar itself, not a menu.
  AddAboutCommand(links_, QStringLiteral("&About"));
}

void FeatureEditor::BuildControls() {
  QWidget* client = Client();
  auto* columns = new QHBoxLayout(client);

  std::map<std::string_view, const FeatureFrame*> places;
  std::map<std::string_view, QGroupBox*> boxes;
  std::array<std::map<int, QGroupBox*>, kFeatureColumns> column_frames;
  int number = 0;
  for (const FeatureFrame& frame : FeatureFrames()) {
    auto* box = new QGroupBox(QString::fromUtf8(frame.caption), client);
    box->setObjectName(QStringLiteral("GroupBox%1").arg(++number));
    // Rows of check boxes read as one list; at the style's spacing the tallest column
    // would not fit a laptop screen.
    (new QVBoxLayout(box))->setSpacing(2);
    places[frame.caption] = &frame;
    boxes[frame.caption] = box;
    column_frames.at(frame.column)[frame.order] = box;
  }
  for (const auto& frames : column_frames) {
    auto* column = new QVBoxLayout;
    for (const auto& [order, box] : frames) {
      // The last frame of a column takes the height left, so the columns end level.
      column->addWidget(box, order == frames.rbegin()->first ? 1 : 0);
    }
    columns->addLayout(column, 1);
  }

  for (const FeatureRow& row : FeatureTable()) {
    QAbstractButton* control = MakeControl(row, boxes.at(row.frame));
    connect(control, &QAbstractButton::toggled, this,
            toolkit::Guarded([this, &row](bool checked) { FeatureClicked(row, checked); }));
    TieToByte(control, static_cast<std::size_t>(row.byte), row.bits.Shown());
    controls_.push_back(control);
  }

  // Screen order: down each column frame by frame, each frame top to bottom.
  std::vector<std::size_t> screen(controls_.size());
  std::iota(screen.begin(), screen.end(), std::size_t{0});
  const auto place = [&](std::size_t i) {
    const FeatureRow& row = FeatureTable()[i];
    const FeatureFrame& frame = *places.at(row.frame);
    return std::tuple(frame.column, frame.order, row.top);
  };
  std::ranges::sort(screen, {}, place);
  QWidget* previous = nullptr;
  for (std::size_t i : screen) {
    QAbstractButton* control = controls_[i];
    static_cast<QVBoxLayout*>(control->parentWidget()->layout())->addWidget(control);
    if (previous) setTabOrder(previous, control);
    previous = control;
  }
  // Controls stay at the top of a frame that is taller than they need.
  for (QGroupBox* box : std::views::values(boxes)) {
    static_cast<QVBoxLayout*>(box->layout())->addStretch(1);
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

void FeatureEditor::RestoreState(std::span<const std::uint8_t> state) {
  buffer_.Write(0, state);
  ShowFile();
  if (on_restored) on_restored();
}

std::vector<seemio::Change> FeatureEditor::Changes(std::span<const std::uint8_t> before,
                                                   std::span<const std::uint8_t> after) const {
  return FeatureChanges(before, after);
}

std::vector<std::uint8_t> FeatureEditor::BytesToSave() const {
  const auto contents = buffer_.Contents();
  return {contents.begin(), contents.end()};
}

// The controls are not told: the two windows work on one buffer without telling each other.
void FeatureEditor::BitChanged(std::int32_t offset, int bit) {
  RecordChange(
      QStringLiteral("byte 0x%1, bit %2").arg(QString::number(offset, 16).toUpper()).arg(bit));
}

void FeatureEditor::FeatureClicked(const FeatureRow& row, bool checked) {
  if (Refreshing()) return;
  ApplyControlState(row, buffer_, checked);
  RecordChange(QString::fromUtf8(row.caption));
}

}  // namespace features
