#pragma once

#include <QCoreApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScrollArea>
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
// A window's content too large for the screen scrolls: its controls must lie inside the
// scrolled area, which is then at least the size its layout needs.
inline void VerifyLaidOut(QWidget* window) {
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->isWindow() || !widget->isVisibleTo(window)) continue;
    const QString name = widget->objectName().isEmpty()
                             ? QString::fromUtf8(widget->metaObject()->className())
                             : widget->objectName();
    QWidget* area = window;
    for (QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget()) {
      if (qobject_cast<QScrollArea*>(p)) {
        area = static_cast<QScrollArea*>(p)->widget();
        break;
      }
    }
    if (area == window || area->isAncestorOf(widget)) {
      const QRect in_area(widget->mapTo(area, QPoint(0, 0)), widget->size());
      QVERIFY2(area->rect().contains(in_area),
               qPrintable(name + QStringLiteral(" leaves the window")));
    }
    QWidget* parent = widget->parentWidget();
    if (qobject_cast<QScrollArea*>(parent->parentWidget())) continue;  // scrolled, not clipped
    QVERIFY2(parent->contentsRect().contains(widget->geometry()),
             qPrintable(name + QStringLiteral(" leaves ") + parent->objectName()));
    // A header view's smallest size hint is that of any scroll area, not its words': it needs
    // the height of its words, and scrolls sideways.
    const QSize need = qobject_cast<QHeaderView*>(widget) ? QSize(0, widget->sizeHint().height())
                                                          : widget->minimumSizeHint();
    if (need.isValid()) {
      QVERIFY2(widget->width() >= need.width() && widget->height() >= need.height(),
               qPrintable(name + QStringLiteral(" is smaller than its contents: %1x%2 for %3x%4")
                                     .arg(widget->width())
                                     .arg(widget->height())
                                     .arg(need.width())
                                     .arg(need.height())));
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
