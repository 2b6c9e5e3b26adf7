#pragma once

#include <QCoreApplication>
#include <QLayout>
#include <QTest>
#include <QWidget>

namespace testing_support {

// Shrinks a window to the smallest size its layout allows and lets the layout settle.
inline void ShrinkToMinimum(QWidget* window) {
  window->resize(window->minimumSizeHint());
  if (window->layout()) window->layout()->activate();
  QCoreApplication::processEvents();
}

// Every visible control of `window` lies inside its parent's contents (a frame's title and
// border stay clear) and inside the window, overlaps no visible sibling, and is at least as
// large as its contents need, so no text is clipped.
inline void VerifyLaidOut(QWidget* window) {
  const QRect window_rect = window->rect();
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->isWindow() || !widget->isVisibleTo(window)) continue;
    const QString name = widget->objectName().isEmpty()
                             ? QString::fromUtf8(widget->metaObject()->className())
                             : widget->objectName();
    const QRect in_window(widget->mapTo(window, QPoint(0, 0)), widget->size());
    QVERIFY2(window_rect.contains(in_window),
             qPrintable(name + QStringLiteral(" leaves the window")));
    QWidget* parent = widget->parentWidget();
    QVERIFY2(parent->contentsRect().contains(widget->geometry()),
             qPrintable(name + QStringLiteral(" leaves ") + parent->objectName()));
    const QSize need = widget->minimumSizeHint();
    if (need.isValid()) {
      QVERIFY2(widget->width() >= need.width() && widget->height() >= need.height(),
               qPrintable(name + QStringLiteral(" is smaller than its contents")));
    }
    for (QObject* object : parent->children()) {
      auto* sibling = qobject_cast<QWidget*>(object);
      if (!sibling || sibling == widget || sibling->isWindow() || !sibling->isVisibleTo(window))
        continue;
      QVERIFY2(!widget->geometry().intersects(sibling->geometry()),
               qPrintable(name + QStringLiteral(" overlaps ") + sibling->objectName()));
    }
  }
}

}  // namespace testing_support
