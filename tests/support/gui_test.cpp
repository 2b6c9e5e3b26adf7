/*
 * Works widgets by name, key and mouse for the GUI tests. Click and Trigger look their control up
 * through Find, and both text-replacing helpers clear the field and then pass the new text to
 * TypeText. A failed QVERIFY returns only from the helper it stands in, so the calling test runs
 * on with the failure recorded.
 */
#include "tests/support/gui_test.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>

namespace testing_support {

ClearedLayoutPreferences::ClearedLayoutPreferences() {
  const QString name = QCoreApplication::applicationName();
  QSettings(name, name).clear();
}

void Click(QWidget* parent, const char* name) {
  auto* button = Find<QAbstractButton>(parent, name);
  // Find has already failed the test by now.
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

void TypeText(QWidget* field, const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

void ReplaceText(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  TypeText(edit, text);
}

void TypeAndCommit(QLineEdit* editor, const QString& text) {
  QVERIFY(editor);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Delete);
  TypeText(editor, text);
  // Becomes null when the editor is destroyed, which the wait below relies on; a raw pointer would
  // dangle.
  const QPointer<QLineEdit> open = editor;
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_VERIFY(!open);
}

void Choose(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  box->showPopup();
  QAbstractItemView* view = box->view();
  QTRY_VERIFY(view->isVisible());
  // visualRect is in viewport coordinates, so the click goes to the viewport, not the view.
  const QRect rect = view->visualRect(view->model()->index(index, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
  QTRY_VERIFY(!view->isVisible());
}

}  // namespace testing_support
