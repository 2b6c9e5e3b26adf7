#include "editors/feature_editor.h"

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

#include "features/feature_table.h"
#include "formats/kinds.h"
#include "toolkit/error_report.h"

namespace features {
namespace {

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
    : EditorWindow(QStringLiteral("Form3"), QStringLiteral("0032_0001 Seem Editor"),
                   formats::FeatureBits()),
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
    const std::size_t i = fields_.size();
    fields_.push_back(FieldOf(row.key));
    connect(control, &QAbstractButton::toggled, this,
            toolkit::Guarded([this, i](bool checked) { FeatureClicked(fields_[i], checked); }));
    TieToField(control, fields_[i]);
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

void FeatureEditor::ShowFile() {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const bool state = std::get<bool>(Document().Get(fields_[i]));
    // A selected radio button cannot be deselected from code; selecting its partner does it.
    if (fields_[i].type == formats::FieldType::kChoice && !state) continue;
    controls_[i]->setChecked(state);
  }
}

void FeatureEditor::FeatureClicked(const formats::Field& field, bool checked) {
  if (Refreshing()) return;
  // A radio button that loses its selection writes nothing: its partner, now selected, does.
  if (field.type == formats::FieldType::kChoice && !checked) return;
  SetField(field, checked);
}

}  // namespace features
