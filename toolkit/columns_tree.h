#pragma once

#include <QTreeWidget>

namespace toolkit {

// A list as wide as its columns, up to the screen, which its window then opens at: a window of
// a few columns shows them all rather than one behind a scroll bar.
class ColumnsTree : public QTreeWidget {
  Q_OBJECT

 public:
  using QTreeWidget::QTreeWidget;

  QSize sizeHint() const override;
  // Makes each column as wide as its contents, and tells the layout the list's new width.
  void FitColumns();
};

}  // namespace toolkit
