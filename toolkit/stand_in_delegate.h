#pragma once

#include <QStyledItemDelegate>

namespace toolkit {

// Draws an item's text with its stand-ins (toolkit/stand_ins.h) in their own colour, so that
// "\x1B" read from a file stands apart from the same letters typed; every other item is drawn
// as the style draws it.
class StandInDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace toolkit
