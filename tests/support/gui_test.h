#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

class QComboBox;
class QLineEdit;

#include <memory>

#include "app/application.h"
#include "tests/support/scripted_dialogs.h"
#include "toolkit/window.h"

namespace testing_support {

// Forgets the windows' layout preferences (a splitter's place, a pane folded away), so that
// every test starts from the windows' own layout.
struct ClearedLayoutPreferences {
  ClearedLayoutPreferences();
};

// The ten windows as the program creates them, with scripted dialogs installed.
struct AppFixture {
  ClearedLayoutPreferences preferences;
  ScopedScriptedDialogs dialogs;
  std::unique_ptr<app::FormSet> forms = std::make_unique<app::FormSet>();
};

// Finds a control by name and fails the test when it is missing. A window's controls are
// built first, as a user's first look at the window builds them.
template <class T>
T* Find(QObject* parent, const char* name) {
  if (auto* window = qobject_cast<toolkit::Window*>(parent)) window->EnsureBuilt();
  T* found = parent->findChild<T*>(QString::fromUtf8(name));
  if (!found)
    QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(name)), __FILE__, __LINE__);
  return found;
}

// Clicks a button as a user would.
void Click(QWidget* parent, const char* name);
// Triggers a menu command by name, after checking that it exists and is enabled.
void Trigger(QWidget* parent, const char* name);

// Types text one key at a time as a user would, also characters beyond ASCII, which
// QTest::keyClicks cannot send.
void TypeText(QWidget* field, const QString& text);
// Replaces a field's text as typed: all of it selected and deleted, then the new text.
void ReplaceText(QLineEdit* edit, const QString& text);
// Replaces an in-place editor's text by typing, commits it with Enter and waits until the
// editor is gone (the view commits and closes it from the event loop).
void TypeAndCommit(QLineEdit* editor, const QString& text);
// Picks an entry of a combo box from its drop-down list, as a user does.
void Choose(QComboBox* box, const QString& text);

}  // namespace testing_support

// A test main that runs under the program's own application object, so errors that escape
// event handlers are reported as in the program. Settings go to a folder of the run's own,
// never to the user's, nor to another run's, such as the same test on another screen.
#define FERROWYN_TEST_MAIN(TestClass)                               \
  int main(int argc, char** argv) {                                 \
    QTemporaryDir settings;                                         \
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path())); \
    app::TApplication application(argc, argv);                      \
    TestClass test;                                                 \
    return QTest::qExec(&test, argc, argv);                         \
  }
