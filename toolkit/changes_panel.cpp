#include "toolkit/changes_panel.h"

#include <QBrush>
#include <QFontDatabase>
#include <QHeaderView>
#include <QListWidget>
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

constexpr int kBytesPerRow = 16;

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

int HexModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>((now_.size() + kBytesPerRow - 1) / kBytesPerRow);
}

int HexModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kBytesPerRow;
}

QVariant HexModel::data(const QModelIndex& index, int role) const {
  const auto offset = static_cast<std::size_t>(index.row() * kBytesPerRow + index.column());
  if (!index.isValid() || offset >= now_.size()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QStringLiteral("%1").arg(now_[offset], 2, 16, QLatin1Char('0')).toUpper();
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
      if (!IsChanged(offset)) return QStringLiteral("byte 0x%1").arg(offset, 0, 16).toUpper();
      return QStringLiteral("byte 0x%1 changed: %2 → %3")
          .arg(QString::number(offset, 16).toUpper())
          .arg(offset < baseline_.size() ? QString::number(baseline_[offset])
                                         : QStringLiteral("none"))
          .arg(now_[offset]);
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
  return QStringLiteral("%1").arg(section * kBytesPerRow, 4, 16, QLatin1Char('0')).toUpper();
}

ChangesPanel::ChangesPanel(QWidget* parent)
    : QWidget(parent), list_(new QListWidget), table_(new QTableView), hex_(new HexModel(this)) {
  setObjectName(QStringLiteral("ChangesPanel"));
  list_->setObjectName(QStringLiteral("ChangesList"));
  list_->setAccessibleName(QStringLiteral("Changes"));
  table_->setObjectName(QStringLiteral("ChangedBytes"));
  table_->setAccessibleName(QStringLiteral("Bytes"));
  table_->setModel(hex_);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every column of a row in view: each as wide as two bold digits of the fixed font.
  QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  digits.setBold(true);
  const QFontMetrics metrics(digits);
  const int cell = metrics.horizontalAdvance(QStringLiteral("DD")) + metrics.averageCharWidth();
  table_->horizontalHeader()->setMinimumSectionSize(cell);
  table_->horizontalHeader()->setDefaultSectionSize(cell);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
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

// Wide enough for all sixteen bytes of a row beside their offset, and a scroll bar.
QSize ChangesPanel::sizeHint() const {
  const QHeaderView* offsets = table_->verticalHeader();
  const int offset_width =
      std::max(offsets->sizeHint().width(),
               offsets->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                   offsets->fontMetrics().averageCharWidth() * 2);
  const int table = 2 * table_->frameWidth() + offset_width +
                    kBytesPerRow * table_->horizontalHeader()->defaultSectionSize() +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
  const int tabs_frame = tabs_->sizeHint().width() - tabs_->currentWidget()->sizeHint().width();
  return QWidget::sizeHint().expandedTo(QSize(table + std::max(0, tabs_frame), 0));
}

// Narrower on a small screen: the list and the bytes scroll.
QSize ChangesPanel::minimumSizeHint() const {
  return QWidget::minimumSizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 16, 0));
}

void ChangesPanel::Show(const std::vector<seemio::Change>& changes,
                        std::span<const std::uint8_t> baseline, std::span<const std::uint8_t> now) {
  changes_ = changes;
  const QSignalBlocker blocker(list_);
  list_->clear();
  for (const seemio::Change& change : changes_) {
    QString text = ShownText(QString::fromStdString(seemio::ChangeText(change)));
    if (change.offset) {
      text += QStringLiteral("  (0x%1").arg(QString::number(*change.offset, 16).toUpper());
      if (change.bit) text += QStringLiteral(", bit %1").arg(*change.bit);
      text += QLatin1Char(')');
    }
    list_->addItem(text);
  }
  hex_->SetBytes(baseline, now);
}

}  // namespace toolkit
