#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace toolkit {

enum class MessageIcon { None, Information, Warning, Error };

// Everything that blocks for the user's answer goes through this seam: the program installs
// the Qt dialogs at start-up, tests install scripted ones.
// The answers to closing a window that holds unsaved changes.
enum class SaveAnswer { kSave, kDiscard, kCancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The open dialog for `name`, opened in `folder` (the working directory when empty) and
  // showing the files `filters` name first ("Gain table (gain_table.bin)"): a path, or nothing
  // when the user cancels.
  virtual std::optional<QString> AskOpenPath(const QString& name, const QString& folder,
                                             const QStringList& filters) = 0;
  // The save dialog for `name`, opened in `folder`: a path, or nothing when the user cancels.
  virtual std::optional<QString> AskSavePath(const QString& name, const QString& folder,
                                             const QStringList& filters) = 0;
  // The folder dialog, titled `title`, opened in `folder`: a folder, or nothing on cancel.
  virtual std::optional<QString> AskFolder(const QString& title, const QString& folder) = 0;
  virtual void ShowMessage(const QString& title, const QString& text, MessageIcon icon) = 0;
  // The colour dialog: a colour, or nothing when the user cancels.
  virtual std::optional<QColor> AskColour(const QColor& initial) = 0;
  // A question with two answers: the button `proceed` (such as "Replace") and Cancel. True
  // when the user chose to proceed; Cancel is the default.
  virtual bool AskToProceed(const QString& title, const QString& text, const QString& proceed) = 0;
  // Unsaved changes about to go: Save (captioned `save`, such as "Save All"), Discard or
  // Cancel, in the platform's order; Save is the default and Escape cancels.
  virtual SaveAnswer AskToSave(const QString& title, const QString& text, const QString& save) = 0;
};

// The caption with a mnemonic (Alt and a letter): its own when it has one, else its first
// letter other than the "C" of Cancel ("&Replace", "&Discard").
QString WithMnemonic(const QString& caption);

QString OpenDialogTitle(const QString& name);
QString SaveDialogTitle(const QString& name);

// Installs the dialogs to use from now on; gives back the ones in use before.
std::unique_ptr<Dialogs> InstallDialogs(std::unique_ptr<Dialogs> dialogs);
Dialogs& CurrentDialogs();

// The platform's own dialogs.
std::unique_ptr<Dialogs> MakeQtDialogs();

// The filters of a file dialog for files named `names`: "TITLE (NAMES)" and "All files (*)".
QStringList FileFilters(const QString& title, const QStringList& names);
// The filters of the dialogs that open and save patches: "Patches (*.json)", then all files.
QStringList PatchFilters();

std::optional<QString> AskOpenPath(const QString& name, const QString& folder = {},
                                   const QStringList& filters = {});
std::optional<QString> AskSavePath(const QString& name, const QString& folder = {},
                                   const QStringList& filters = {});
std::optional<QString> AskFolder(const QString& title, const QString& folder = {});
bool AskToProceed(const QString& title, const QString& text, const QString& proceed);
SaveAnswer AskToSave(const QString& title, const QString& text,
                     const QString& save = QStringLiteral("Save"));

}  // namespace toolkit
