#include "gain/gain_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <array>

#include "toolkit/error_report.h"

namespace gain {
namespace {

const QString kFileName = QStringLiteral("gain_table.bin");
constexpr int kLabelLeft = 8;
constexpr int kBarLeft = 136;

// The rows stand at fixed places. Where the platform's font is wider than the one they were
// laid out for, the labels get a smaller font so that none runs under a track bar.
void FitLabels(const std::array<QLabel*, kRowCount>& labels) {
  QFont font = labels[0]->font();
  const int room = kBarLeft - kLabelLeft - 4;
  int widest = 0;
  for (QLabel* label : labels) {
    widest = std::max(widest, QFontMetrics(font).horizontalAdvance(label->text()));
  }
  if (widest <= room) return;
  const double scale = static_cast<double>(room) / widest;
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * scale);
  } else {
    font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
  }
  for (QLabel* label : labels) {
    label->setFont(font);
    label->adjustSize();
  }
}

}  // namespace

GainTableEditor::GainTableEditor(const toolkit::WindowLinks& links)
    : EditorWindow(QStringLiteral("Form5"), QStringLiteral("Gain Table Editor"), kFileName) {
  SetOuterSize(347, 260);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);

  QWidget* client = Client();
  std::array<QLabel*, kRowCount> labels{};
  for (int i = 0; i < kRowCount; ++i) {
    const int row = i + 1;
    const int top = 8 + 40 * i;

    auto* label =
        new QLabel(QString::fromLatin1(kGainRows[static_cast<std::size_t>(i)].Label), client);
    label->setObjectName(QStringLiteral("Label%1").arg(row));
    label->move(kLabelLeft, top + 8);
    label->adjustSize();
    labels[static_cast<std::size_t>(i)] = label;

    auto* bar = new QSlider(Qt::Horizontal, client);
    bar->setObjectName(QStringLiteral("TrackBar%1").arg(row));
    bar->setRange(0, kMaxLevel);
    bar->setSingleStep(1);
    bar->setPageStep(2);
    bar->setTickInterval(1);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setGeometry(kBarLeft, top, row == kRowCount ? 153 : 150, 33);
    connect(bar, &QSlider::valueChanged, this,
            toolkit::Guarded([this, row](int position) { LevelMoved(row, position); }));
    TieToByte(bar, kGainRows[static_cast<std::size_t>(i)].Offset);
    track_bars_[static_cast<std::size_t>(i)] = bar;

    // Disabled, so shown but never typed into; no length limit, which would cut a level
    // such as 12 read from a file.
    auto* edit = new QLineEdit(client);
    edit->setObjectName(QStringLiteral("Edit%1").arg(row));
    edit->setEnabled(false);
    edit->setGeometry(288, top, 33, 21);
    edits_[static_cast<std::size_t>(i)] = edit;
  }
  FitLabels(labels);

  AddFileMenu(QStringLiteral("&File"),
              {{"OpenGainTable1", QStringLiteral("Open Gain Table"), FileCommand::Open},
               {"SaveGainTable1", QStringLiteral("Save Gain Table"), FileCommand::Save}});
  AddAboutCommand(links);
}

void GainTableEditor::FormShow() { OpenFile(); }

std::size_t GainTableEditor::ReadLimit() const { return table_.Buffer().Capacity(); }

void GainTableEditor::TakeFile(const QString& /*path*/, std::span<const std::uint8_t> bytes) {
  table_.Load(bytes);
}

std::vector<std::uint8_t> GainTableEditor::BytesToSave() {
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
    track_bars_[i]->setValue(std::min<int>(level, kMaxLevel));
  }
}

void GainTableEditor::LevelMoved(int row, int position) {
  if (Refreshing()) return;
  edits_[static_cast<std::size_t>(row - 1)]->setText(QString::number(position));
  table_.SetLevel(row, position);
}

}  // namespace gain
