#include "gain/gain_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSlider>

#include <algorithm>
#include <array>
#include <optional>

#include "seemio/file_access.h"
#include "toolkit/dialogs.h"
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

TForm5::TForm5() : TForm(QStringLiteral("Form5"), QStringLiteral("Gain Table Editor")) {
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
            toolkit::Guarded([this, row](int position) { TrackBarChange(row, position); }));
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

  QMenu* file = MenuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  QAction* open = file->addAction(QStringLiteral("Open Gain Table"));
  open->setObjectName(QStringLiteral("OpenGainTable1"));
  connect(open, &QAction::triggered, this, toolkit::Guarded([this] { OpenGainTable1Click(); }));
  QAction* save = file->addAction(QStringLiteral("Save Gain Table"));
  save->setObjectName(QStringLiteral("SaveGainTable1"));
  connect(save, &QAction::triggered, this, toolkit::Guarded([this] { SaveGainTable1Click(); }));
  AddAboutCommand();
}

void TForm5::FormShow() { OpenGainTable1Click(); }

void TForm5::OpenGainTable1Click() {
  const std::optional<QString> path = toolkit::AskOpenPath(kFileName);
  if (!path) return;
  path_ = *path;
  if (!toolkit::TryFileOperation([&] { seemio::LoadWhole(table_.Buffer(), path_); })) return;
  ShowLevels();
}

void TForm5::SaveGainTable1Click() {
  const std::optional<QString> path = toolkit::AskSavePath(kFileName);
  if (!path) return;
  toolkit::TryFileOperation([&] { seemio::SaveWhole(table_.Buffer(), *path); });
}

// Loading only shows the levels: a bar set from here writes nothing back, so a level above 8
// stays in the file until the user moves its bar.
void TForm5::ShowLevels() {
  toolkit::ScopedFlag refreshing(Refreshing);
  for (int row = 1; row <= kRowCount; ++row) {
    const int level = table_.GetLevel(row);
    const auto i = static_cast<std::size_t>(row - 1);
    edits_[i]->setText(QString::number(level));
    track_bars_[i]->setValue(std::min<int>(level, kMaxLevel));
  }
}

void TForm5::TrackBarChange(int row, int position) {
  if (Refreshing) return;
  edits_[static_cast<std::size_t>(row - 1)]->setText(QString::number(position));
  table_.SetLevel(row, position);
}

}  // namespace gain
