#include "toolkit/changes_panel.h"

#include <QBrush>
#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "render/stand_ins.h"
#include "toolkit/stand_in_delegate.h"

#include <algorithm>

namespace toolkit {
namespace {

QString Hex(std::size_t value, int digits = 2) {
  return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// The list of changes, which says so when there is none.
class ChangeList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QListWidget::paintEvent(event);
    if (count() > 0) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = fontMetrics().averageCharWidth();
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     ChangesPanel::NoChangesText());
  }
};

// Changed bytes stand out from the selection, which takes the palette's highlight: amber with
// dark bold digits reads on light and dark palettes alike.
const QColor kChangedBackground(0xFF, 0xD5, 0x4F);
const QColor kChangedText(0x20, 0x18, 0x00);

}  // namespace

void HexModel::SetBytes(std::span<const std::uint8_t> baseline, std::span<const std::uint8_t> now) {
  beginResetModel();
  baseline_.assign(baseline.begin(), baseline.end());
  now_.assign(now.begin(), now.end());
  endResetModel();
}

bool HexModel::IsChanged(std::size_t offset) const {
  return offset < now_.size() && (offset >= baseline_.size() || baseline_[offset] != now_[offset]);
}

void HexModel::SetBytesPerRow(int bytes) {
  if (bytes == bytes_per_row_ || bytes < 1 || bytes > kWidestRow) return;
  beginResetModel();
  bytes_per_row_ = bytes;
  endResetModel();
}

int HexModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  const auto per_row = static_cast<std::size_t>(bytes_per_row_);
  return static_cast<int>((now_.size() + per_row - 1) / per_row);
}

int HexModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : bytes_per_row_;
}

QVariant HexModel::data(const QModelIndex& index, int role) const {
  const auto offset = static_cast<std::size_t>(index.row() * bytes_per_row_ + index.column());
  if (!index.isValid() || offset >= now_.size()) return {};
  const QString at = QStringLiteral("0x") + Hex(offset);
  const QString was =
      offset < baseline_.size() ? Hex(baseline_[offset]) : QStringLiteral("nothing");
  switch (role) {
    case Qt::DisplayRole:
      return Hex(now_[offset]);
    // A screen reader hears where the byte is and what it holds, as the grid shows them.
    case Qt::AccessibleTextRole:
      return at + QStringLiteral(": ") + Hex(now_[offset]);
    case Qt::AccessibleDescriptionRole:
      if (!IsChanged(offset)) return QString();
      return QStringLiteral("changed, was ") + was;
    case Qt::ToolTipRole:
      if (!IsChanged(offset)) return QStringLiteral("byte %1: %2").arg(at, Hex(now_[offset]));
      return QStringLiteral("byte %1 changed: %2 → %3").arg(at, was, Hex(now_[offset]));
    case Qt::BackgroundRole:
      if (IsChanged(offset)) return QBrush(kChangedBackground);
      return {};
    case Qt::ForegroundRole:
      if (IsChanged(offset)) return QBrush(kChangedText);
      return {};
    case Qt::FontRole: {
      QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
      font.setBold(IsChanged(offset));
      return font;
    }
    case Qt::TextAlignmentRole:
      return Qt::AlignCenter;
    default:
      return {};
  }
}

QVariant HexModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return QString::number(section, 16).toUpper();
  return Hex(static_cast<std::size_t>(section * bytes_per_row_), 4);
}

QString ChangesPanel::NoChangesText() {
  return QStringLiteral("No changes since the file was read");
}

ChangesPanel::ChangesPanel(QWidget* parent)
    : QWidget(parent), list_(new ChangeList), table_(new QTableView), hex_(new HexModel(this)) {
  setObjectName(QStringLiteral("ChangesPanel"));
  list_->setObjectName(QStringLiteral("ChangesList"));
  list_->setAccessibleName(QStringLiteral("Changes"));
  table_->setObjectName(QStringLiteral("ChangedBytes"));
  table_->setAccessibleName(QStringLiteral("Bytes"));
  table_->setModel(hex_);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every column of a row in view: each as wide as two bold digits of the fixed font.
  const int cell = CellWidth();
  table_->horizontalHeader()->setMinimumSectionSize(cell);
  table_->horizontalHeader()->setDefaultSectionSize(cell);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // A narrower panel shows fewer bytes to a row, all of them in view.
  table_->installEventFilter(this);
  // Empty, the list says so; a screen reader hears it with the list's name.
  list_->setAccessibleDescription(NoChangesText());
  list_->setItemDelegate(new StandInDelegate(list_));
  // A row longer than a narrow panel is wide goes on over more lines, read whole.
  list_->setWordWrap(true);
  list_->setResizeMode(QListView::Adjust);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("ChangesTabs"));
  // Both tabs always in view: a narrow panel scrolls its list, never its tabs.
  tabs_->setUsesScrollButtons(false);
  tabs_->addTab(list_, QStringLiteral("&Changes"));
  tabs_->addTab(table_, QStringLiteral("&Bytes"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);

  // A click or Return on a row goes to its control; moving along the rows with the arrow
  // keys does not take the focus away from the list.
  const auto select = [this](QListWidgetItem* item) {
    const int row = list_->row(item);
    if (row >= 0 && static_cast<std::size_t>(row) < changes_.size() && on_select) {
      on_select(changes_[static_cast<std::size_t>(row)]);
    }
  };
  connect(list_, &QListWidget::itemClicked, this, select);
  connect(list_, &QListWidget::itemActivated, this, select);
}

int ChangesPanel::CellWidth() const {
  QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  digits.setBold(true);
  const QFontMetrics metrics(digits);
  return metrics.horizontalAdvance(QStringLiteral("DD")) + metrics.averageCharWidth();
}

int ChangesPanel::OffsetsWidth() const {
  const QHeaderView* offsets = table_->verticalHeader();
  return std::max(offsets->sizeHint().width(),
                  offsets->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                      offsets->fontMetrics().averageCharWidth() * 2);
}

bool ChangesPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::Resize) FitBytesPerRow();
  return QWidget::eventFilter(watched, event);
}

void ChangesPanel::FitBytesPerRow() {
  // The room beside the offsets, a scroll bar kept aside, so that the choice does not depend
  // on whether the rows scroll.
  const int room = table_->width() - 2 * table_->frameWidth() - OffsetsWidth() -
                   style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
  const int cell = table_->horizontalHeader()->defaultSectionSize();
  int bytes = HexModel::kWidestRow;
  while (bytes > kNarrowestRow && bytes * cell > room) bytes /= 2;
  hex_->SetBytesPerRow(bytes);
}

int ChangesPanel::WidthFor(int bytes) const {
  const int table = 2 * table_->frameWidth() + OffsetsWidth() +
                    bytes * table_->horizontalHeader()->defaultSectionSize() +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
  const int tabs_frame = tabs_->sizeHint().width() - tabs_->currentWidget()->sizeHint().width();
  return table + std::max(0, tabs_frame);
}

// Wide enough for all sixteen bytes of a row beside their offset, and a scroll bar.
QSize ChangesPanel::sizeHint() const {
  return QWidget::sizeHint().expandedTo(QSize(WidthFor(HexModel::kWidestRow), 0));
}

// Narrower on a small screen, down to rows of four bytes; the list wraps and the rows scroll.
QSize ChangesPanel::minimumSizeHint() const {
  return QWidget::minimumSizeHint().expandedTo(QSize(WidthFor(kNarrowestRow), 0));
}

void ChangesPanel::Show(const std::vector<seemio::Change>& changes,
                        std::span<const std::uint8_t> baseline, std::span<const std::uint8_t> now) {
  changes_ = changes;
  const QSignalBlocker blocker(list_);
  list_->clear();
  for (const seemio::Change& change : changes_) {
    QString text = ShownText(QString::fromStdString(seemio::ChangeText(change)));
    // A field's row says where its change lies, every bit it writes included; a byte's row
    // says so in its own words.
    if (const std::string place = seemio::ChangePlace(change); !place.empty()) {
      text += QStringLiteral("  (%1)").arg(QString::fromStdString(place));
    }
    list_->addItem(text);
  }
  list_->setAccessibleDescription(changes_.empty() ? NoChangesText() : QString());
  list_->viewport()->update();
  hex_->SetBytes(baseline, now);
}

}  // namespace toolkit
