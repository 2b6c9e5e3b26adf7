/*
 * Answers the toolkit's dialogs from queues, so that tests run without a user. Each request is
 * first appended to `asked`; those that need an answer then take the front of their queue, or
 * cancel when it is empty. Open, save and folder dialogs share the queue `paths`, so a test must
 * fill it in the order the dialogs will come. ScopedScriptedDialogs puts such an object in the
 * toolkit's place for dialogs and later restores the one before.
 */
#include "tests/support/scripted_dialogs.h"

namespace testing_support {
namespace {

// A queued nullopt and an empty queue give the same result, but the first uses up an entry: with
// nullopt and "a" queued, the first dialog is cancelled and the second gets "a".
template <class T>
std::optional<T> Next(std::deque<std::optional<T>>& answers) {
  std::optional<T> answer;
  if (!answers.empty()) {
    answer.swap(answers.front());
    answers.pop_front();
  }
  return answer;
}

}  // namespace

std::optional<QString> ScriptedDialogs::AskOpenPath(const QString& name, const QString& folder,
                                                    const QStringList& filters) {
  asked.push_back({QStringLiteral("open"),
                   toolkit::OpenDialogTitle(name),
                   name,
                   toolkit::MessageIcon::None,
                   {},
                   folder,
                   filters});
  return Next(paths);
}

std::optional<QString> ScriptedDialogs::AskFolder(const QString& title, const QString& folder) {
  asked.push_back(
      {QStringLiteral("folder"), title, QString(), toolkit::MessageIcon::None, {}, folder, {}});
  return Next(paths);
}

std::optional<QString> ScriptedDialogs::AskSavePath(const QString& name, const QString& folder,
                                                    const QStringList& filters) {
  asked.push_back({QStringLiteral("save"),
                   toolkit::SaveDialogTitle(name),
                   name,
                   toolkit::MessageIcon::None,
                   {},
                   folder,
                   filters});
  return Next(paths);
}

void ScriptedDialogs::ShowMessage(const QString& title, const QString& text,
                                  toolkit::MessageIcon icon) {
  asked.push_back({QStringLiteral("message"), title, text, icon, {}, {}, {}});
}

bool ScriptedDialogs::AskToProceed(const QString& title, const QString& text,
                                   const QString& proceed) {
  asked.push_back(
      {QStringLiteral("question"), title, text, toolkit::MessageIcon::Warning, proceed, {}, {}});
  // The question is recorded before this check, so one without a prepared answer still shows in
  // `asked`.
  if (answers.empty()) return false;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

toolkit::SaveAnswer ScriptedDialogs::AskToSave(const QString& title, const QString& text,
                                               const QString& save) {
  // Recorded with the same kind as AskToProceed, though its answers come from a queue of their
  // own.
  asked.push_back(
      {QStringLiteral("question"), title, text, toolkit::MessageIcon::Warning, save, {}, {}});
  if (save_answers.empty()) return toolkit::SaveAnswer::kCancel;
  const toolkit::SaveAnswer answer = save_answers.front();
  save_answers.pop_front();
  return answer;
}

// The initial colour is kept as text in the form "#rrggbb", so red is recorded as "#ff0000".
std::optional<QColor> ScriptedDialogs::AskColour(const QColor& initial) {
  asked.push_back({QStringLiteral("colour"),
                   QString(),
                   initial.name(),
                   toolkit::MessageIcon::None,
                   {},
                   {},
                   {}});
  return Next(colours);
}

std::vector<ScriptedDialogs::Asked> ScriptedDialogs::Messages() const {
  std::vector<Asked> messages;
  for (const Asked& a : asked) {
    if (a.kind == QStringLiteral("message")) messages.push_back(a);
  }
  return messages;
}

QStringList ScriptedDialogs::Titles() const {
  QStringList titles;
  // Colour dialogs add an empty title, which keeps the positions here equal to those in `asked`.
  for (const Asked& a : asked) titles << a.title;
  return titles;
}

ScopedScriptedDialogs::ScopedScriptedDialogs() {
  auto dialogs = std::make_unique<ScriptedDialogs>();
  // Taken before the move below hands ownership over; the pointer is for access only.
  dialogs_ = dialogs.get();
  previous_ = toolkit::InstallDialogs(std::move(dialogs));
}

// Nested guards must end in reverse order, or an inner one would put an outer one's dialogs back
// after that guard is gone.
ScopedScriptedDialogs::~ScopedScriptedDialogs() { toolkit::InstallDialogs(std::move(previous_)); }

}  // namespace testing_support
