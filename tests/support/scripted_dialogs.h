#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

#include "toolkit/dialogs.h"

namespace testing_support {

// Dialogs that hand out prepared answers and record what was asked. An open or save dialog
// with no answer left is cancelled.
class ScriptedDialogs : public toolkit::Dialogs {
 public:
  struct Asked {
    QString kind;   // "open", "save", "folder", "message", "question", "colour"
    QString title;  // the dialog's or box's title
    QString text;   // the preset file name, or the message text
    toolkit::MessageIcon icon = toolkit::MessageIcon::None;
    QString proceed;      // a question's button that goes on, such as "Replace"
    QString folder;       // the folder a file dialog opens in
    QStringList filters;  // the files a file dialog shows
  };

  std::optional<QString> AskOpenPath(const QString& name, const QString& folder,
                                     const QStringList& filters) override;
  std::optional<QString> AskSavePath(const QString& name, const QString& folder,
                                     const QStringList& filters) override;
  std::optional<QString> AskFolder(const QString& title, const QString& folder) override;
  void ShowMessage(const QString& title, const QString& text, toolkit::MessageIcon icon) override;
  std::optional<QColor> AskColour(const QColor& initial) override;
  // Answers the coming question with the next of `answers`; with none left, Cancel.
  bool AskToProceed(const QString& title, const QString& text, const QString& proceed) override;
  // Answers the coming Save, Discard or Cancel question with the next of `save_answers`; with
  // none left, Cancel.
  toolkit::SaveAnswer AskToSave(const QString& title, const QString& text,
                                const QString& save) override;

  // Answers for the coming dialogs, in order; nullopt cancels.
  std::deque<std::optional<QString>> paths;
  std::deque<std::optional<QColor>> colours;
  std::deque<bool> answers;
  std::deque<toolkit::SaveAnswer> save_answers;
  std::vector<Asked> asked;

  std::vector<Asked> Messages() const;
  QStringList Titles() const;
};

// Installs scripted dialogs for the lifetime of the object and puts the previous ones back.
class ScopedScriptedDialogs {
 public:
  ScopedScriptedDialogs();
  ~ScopedScriptedDialogs();
  ScriptedDialogs* operator->() { return dialogs_; }
  ScriptedDialogs& operator*() { return *dialogs_; }

 private:
  ScriptedDialogs* dialogs_;
  std::unique_ptr<toolkit::Dialogs> previous_;
};

}  // namespace testing_support
