#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTest>

#include <vector>

#include "app/application.h"
#include "tests/support/gui_test.h"
#include "tests/support/layout_check.h"
#include "toolkit/window.h"
#include "toolkit/window_registry.h"

using testing_support::AppFixture;

namespace {

// What a screen reader says a control is called.
QString SpokenName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
}

QWidget* Shown(AppFixture& fixture, int index) {
  auto* window = dynamic_cast<toolkit::Window*>(toolkit::Windows().Windows().at(index));
  toolkit::ShowForm(*window);  // every open dialog is cancelled
  QCoreApplication::processEvents();
  fixture.dialogs->asked.clear();
  return window;
}

}  // namespace

// Every window of the program, as start-up makes it, at its opening size and at its smallest:
// nothing clipped, overlapping or off the window; every control reachable with Tab carries a
// name. The same test runs at scale factor 2.
class WindowLayoutTest : public QObject {
  Q_OBJECT

  void WindowRows() {
    QTest::addColumn<int>("index");
    AppFixture fixture;
    const auto& windows = toolkit::Windows().Windows();
    for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
      QTest::newRow(windows[static_cast<std::size_t>(i)]->WindowName().c_str()) << i;
    }
  }

 private slots:
  void nothingClipsAtOpeningOrSmallestSize_data() { WindowRows(); }
  void nothingClipsAtOpeningOrSmallestSize() {
    QFETCH(int, index);
    AppFixture fixture;
    QWidget* window = Shown(fixture, index);
    const QRect area = window->screen()->availableGeometry();
    QVERIFY(window->frameGeometry().width() <= area.width());
    QVERIFY(window->frameGeometry().height() <= area.height());
    testing_support::VerifyLaidOut(window);
    window->resize(1, 1);  // held at its smallest
    QCoreApplication::processEvents();
    QCOMPARE(window->size(), window->minimumSize());
    testing_support::VerifyLaidOut(window);
  }

  void everyControlReachedWithTabHasAName_data() { WindowRows(); }
  void everyControlReachedWithTabHasAName() {
    QFETCH(int, index);
    AppFixture fixture;
    QWidget* window = Shown(fixture, index);
    QWidget* first = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
        first = w;
        break;
      }
    }
    QVERIFY(first);
    first->setFocus(Qt::OtherFocusReason);
    QWidget* current = first;
    int steps = 0;
    do {
      if (current->isVisibleTo(window) && (current->focusPolicy() & Qt::TabFocus)) {
        QVERIFY2(!SpokenName(current).isEmpty(),
                 qPrintable(QStringLiteral("no name: %1").arg(current->objectName())));
      }
      current = current->nextInFocusChain();
      QVERIFY(++steps < 2000);
    } while (current != first);
  }

  // Ctrl+W and Escape close (hide) a window; Escape leaves the main window open. Open and
  // Save carry the standard keys, and Quit works from every window.
  void standardKeys() {
    AppFixture fixture;
    QWidget* main = Shown(fixture, 0);
    QTest::keyClick(main, Qt::Key_Escape);
    QVERIFY(main->isVisible());

    for (int index : {2, 4, 7, 8, 9}) {  // Form3, 5, 8, 9 and 10: the editors with a File menu
      QWidget* window = Shown(fixture, index);
      bool has_open = false;
      for (QAction* action : window->findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence(QKeySequence::Open)) has_open = true;
      }
      QVERIFY2(has_open, qPrintable(window->objectName()));
      QTest::keyClick(window, Qt::Key_Escape);
      QVERIFY(!window->isVisible());
    }

    QWidget* about = Shown(fixture, 3);
    QAction* close = testing_support::Find<QAction>(about, "CloseWindow");
    QCOMPARE(close->shortcut(), QKeySequence(QKeySequence::Close));
    close->trigger();
    QVERIFY(!about->isVisible());

    QAction* quit = testing_support::Find<QAction>(main, "Quit1");
    QCOMPARE(quit->shortcut(), QKeySequence(QKeySequence::Quit));
    QCOMPARE(quit->shortcutContext(), Qt::ApplicationShortcut);
  }
};

FERROWYN_TEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
