#include "toolkit/changes_panel.h"

#include <QBrush>
#include <QFontDatabase>
#include <QHeaderView>
#include <QListWidget>
#include <QPalette>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace toolkit {
namespace {

constexpr int kBytesPerRow = 16;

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
      if (IsChanged(offset)) return QBrush(QPalette().color(QPalette::Highlight));
      return {};
    case Qt::ForegroundRole:
      if (IsChanged(offset)) return QBrush(QPalette().color(QPalette::HighlightedText));
      return {};
    case Qt::FontRole:
      return QFontDatabase::systemFont(QFontDatabase::FixedFont);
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
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("ChangesTabs"));
  tabs->addTab(list_, QStringLiteral("&Changes"));
  tabs->addTab(table_, QStringLiteral("&Bytes"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs);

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

void ChangesPanel::Show(const std::vector<seemio::Change>& changes,
                        std::span<const std::uint8_t> baseline, std::span<const std::uint8_t> now) {
  changes_ = changes;
  const QSignalBlocker blocker(list_);
  list_->clear();
  for (const seemio::Change& change : changes_) {
    QString text = QString::fromStdString(seemio::ChangeText(change));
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
