#include "editors/gain_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>

#include "formats/kinds.h"
#include "toolkit/error_report.h"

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
  QWidget* client = Client();
  auto* grid = new QGridLayout(client);
  grid->setColumnStretch(1, 1);
  for (int i = 0; i < kRowCount; ++i) {
    const int row = i + 1;
    const TGainRow& gain_row = kGainRows[static_cast<std::size_t>(i)];
    const formats::Field& field = fields_[static_cast<std::size_t>(i)] = FieldOf(gain_row.Key);
    const QString name = QString::fromStdString(field.label);

    auto* label = new QLabel(QString::fromLatin1(gain_row.Label), client);
    label->setObjectName(QStringLiteral("Label%1").arg(row));

    auto* bar = new QSlider(Qt::Horizontal, client);
    bar->setObjectName(QStringLiteral("TrackBar%1").arg(row));
    bar->setRange(0, kMaxLevel);
    bar->setSingleStep(1);
    bar->setPageStep(2);
    bar->setTickInterval(1);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setMinimumWidth(bar->fontMetrics().averageCharWidth() * 18);
    bar->setAccessibleName(name);
    label->setBuddy(bar);
    connect(bar, &QSlider::valueChanged, this,
            toolkit::Guarded([this, row](int position) { LevelMoved(row, position); }));
    TieToField(bar, field);
    track_bars_[static_cast<std::size_t>(i)] = bar;

    // Read-only, so shown, selectable and reachable but never typed into; no length limit,
    // which would cut a level such as 12 read from a file.
    auto* edit = new QLineEdit(client);
    edit->setObjectName(QStringLiteral("Edit%1").arg(row));
    edit->setReadOnly(true);
    // Tab goes from bar to bar; the level reads beside its bar, and a screen reader hears it
    // as the bar's value.
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setAccessibleName(name + QStringLiteral(" level"));
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    edits_[static_cast<std::size_t>(i)] = edit;

    grid->addWidget(label, i, 0);
    grid->addWidget(bar, i, 1);
    grid->addWidget(edit, i, 2);
  }
  grid->setRowStretch(kRowCount, 1);

  AddFileMenu(QStringLiteral("&File"),
              {{"OpenGainTable1", QStringLiteral("&Open Gain Table"), FileCommand::Open},
               {"SaveGainTable1", QStringLiteral("&Save Gain Table"), FileCommand::Save}});
  AddAboutCommand(links_);
}

void GainTableEditor::FormShow() { OpenFile(); }

// Reading only shows the levels: a bar set from here writes nothing back, so a level above 8
// stays in the file until the user moves its bar.
void GainTableEditor::ShowFile() {
  for (int row = 1; row <= kRowCount; ++row) {
    const auto i = static_cast<std::size_t>(row - 1);
    const auto level = static_cast<int>(std::get<std::int64_t>(Document().Get(fields_[i])));
    edits_[i]->setText(QString::number(level));
    track_bars_[i]->setValue(std::min<int>(level, kMaxLevel));
  }
}

void GainTableEditor::LevelMoved(int row, int position) {
  if (Refreshing()) return;
  const auto i = static_cast<std::size_t>(row - 1);
  edits_[i]->setText(QString::number(position));
  // A drag of the bar is one step.
  SetField(fields_[i], std::int64_t{position}, track_bars_[i]->isSliderDown() ? row : 0);
}

}  // namespace gain
