#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace testing_support {

// Types text one key at a time as a user would, also characters beyond ASCII, which
// QTest::keyClicks cannot send.
inline void TypeText(QWidget* field, const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace testing_support
