/*
 * Works out a tree's preferred width from its columns, frame and scroll bar; fitting the columns
 * calls updateGeometry so that layouts ask for it again.
 */
#include "toolkit/columns_tree.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>

namespace toolkit {

QSize ColumnsTree::sizeHint() const {
  int columns = 0;
  for (int column = 0; column < columnCount(); ++column) {
    // A section 40 pixels wide whose header asks for 65 counts as 65.
    columns += std::max(header()->sectionSize(column), header()->sectionSizeHint(column));
  }
  const int frame = 2 * frameWidth();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return QSize(columns + frame + bar, QTreeWidget::sizeHint().height());
}

void ColumnsTree::FitColumns() {
  for (int column = 0; column < columnCount(); ++column) resizeColumnToContents(column);
  updateGeometry();
}

}  // namespace toolkit
