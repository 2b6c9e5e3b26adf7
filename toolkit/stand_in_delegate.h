#pragma once

#include <QStyledItemDelegate>

class QLineEdit;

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

// Draws the stand-ins of a line edit's text in the same colour, dotted underneath so that they
// still stand apart on a selection (which takes the palette's own text colour), whatever way
// the text changes. Read-only fields included; marking a field twice marks it once.
void MarkStandIns(QLineEdit* edit);

}  // namespace toolkit
