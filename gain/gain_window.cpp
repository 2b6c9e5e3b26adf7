/*
 * Shows the levels of gain_table.bin as sliders, each with a read-only number beside it, and turns
 * slider moves into byte writes. File bytes go into table_, and ShowFile copies its levels to the
 * widgets. A user's move comes back through LevelMoved, which updates the number and table_, then
 * records the change. BuildEditor must run before ShowFile and LevelMoved, as both use the widget
 * pointers it stores.
 */
#include "gain/gain_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>

#include "gain/gain_changes.h"
#include "seemio/changes.h"
#include "toolkit/error_report.h"

namespace gain {
namespace {

const QString kFileName = QStringLiteral("gain_table.bin");

// A row's label as a name: "Earpiece Volume: " gives "Earpiece Volume".
QString RowName(const char* label) { return QString::fromStdString(seemio::FieldName(label)); }

}  // namespace

GainTableEditor::GainTableEditor(const toolkit::WindowLinks& links)
    : EditorWindow(QStringLiteral("Form5"), QStringLiteral("Gain Table Editor"), kFileName),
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
    // Rows count from 1 in table_, LevelMoved and the object names, but from 0 in kGainRows and
    // the widget arrays.
    const int row = i + 1;
    const TGainRow& gain_row = kGainRows[static_cast<std::size_t>(i)];
    const QString name = RowName(gain_row.Label);

    auto* label = new QLabel(QString::fromLatin1(gain_row.Label), client);
    label->setObjectName(QStringLiteral("Label%1").arg(row));

    auto* bar = new QSlider(Qt::Horizontal, client);
    bar->setObjectName(QStringLiteral("TrackBar%1").arg(row));
    // This range keeps each position within what SetLevel takes, so a move of the bar can't make
    // it throw.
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
    TieToByte(bar, gain_row.Offset);
    track_bars_[static_cast<std::size_t>(i)] = bar;

    // Read-only, so shown, selectable and reachable but never typed into; no length limit,
    // which would cut a level such as 12 read from a file.
    auto* edit = new QLineEdit(client);
    edit->setObjectName(QStringLiteral("Edit%1").arg(row));
    edit->setReadOnly(true);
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

std::size_t GainTableEditor::ReadLimit() const { return table_.Buffer().Capacity(); }

// Fills the table without touching the widgets; they keep the old levels until ShowFile runs.
void GainTableEditor::TakeFile(const QString& /*path*/, std::span<const std::uint8_t> bytes) {
  table_.Load(bytes);
}

// The widgets are refreshed here as well, since restoring the table alone would leave them showing
// the levels from before.
void GainTableEditor::RestoreState(std::span<const std::uint8_t> state) {
  table_.Restore(state);
  ShowFile();
}

std::vector<seemio::Change> GainTableEditor::Changes(std::span<const std::uint8_t> before,
                                                     std::span<const std::uint8_t> after) const {
  return GainChanges(before, after);
}

std::vector<std::uint8_t> GainTableEditor::BytesToSave() const {
  const auto contents = table_.Buffer().Contents();
  return {contents.begin(), contents.end()};
}

// Reading only shows the levels: a bar set from here writes nothing back, so a level above 8
// stays in the file until the user moves its bar.
void GainTableEditor::ShowFile() {
  for (int row = 1; row <= kRowCount; ++row) {
    const int level = table_.GetLevel(row);
    const auto i = static_cast<std::size_t>(row - 1);
    edits_[i]->setText(QString::number(level));
    // The number shows the stored level while the bar stops at its end: a byte of 12 gives "12"
    // beside a bar at 8.
    track_bars_[i]->setValue(std::min<int>(level, kMaxLevel));
  }
}

void GainTableEditor::LevelMoved(int row, int position) {
  // Setting a bar from code also emits valueChanged and lands here. Without this return, showing a
  // stored 12 would move the bar to 8 and write 8 over it.
  if (Refreshing()) return;
  edits_[static_cast<std::size_t>(row - 1)]->setText(QString::number(position));
  table_.SetLevel(row, position);
  // A drag of the bar is one step.
  const QSlider* bar = track_bars_[static_cast<std::size_t>(row - 1)];
  // While the slider is held down, its row number is passed, the same for each move of the drag;
  // other moves pass 0, which is no row's number.
  RecordChange(RowName(kGainRows[static_cast<std::size_t>(row - 1)].Label),
               bar->isSliderDown() ? row : 0);
}

}  // namespace gain
