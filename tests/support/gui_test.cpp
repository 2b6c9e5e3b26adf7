#include "tests/support/gui_test.h"

namespace testing_support {

void Click(QWidget* parent, const char* name) {
  auto* button = Find<QAbstractButton>(parent, name);
  if (!button) return;
  QVERIFY2(button->isEnabled(), name);
  QTest::mouseClick(button, Qt::LeftButton);
}

void Trigger(QWidget* parent, const char* name) {
  auto* action = Find<QAction>(parent, name);
  if (!action) return;
  QVERIFY2(action->isEnabled(), name);
  action->trigger();
}

}  // namespace testing_support
