/*
 * Puts questions and messages to the user in modal Qt dialogs, behind one replaceable object. The
 * free functions pass their calls to CurrentDialogs, which returns the installed object and makes
 * the Qt one when there is none. File and folder dialogs end in Run, which sizes and executes
 * them, and MakeDialog sets the window flags of a dialog before it is shown. A cancelled question
 * comes back as an empty optional, false or kCancel, so callers see no Qt result codes.
 */
#include "toolkit/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace toolkit {
namespace {

// The one holder of the installed dialogs, returned by reference so that InstallDialogs can swap
// its content and CurrentDialogs can fill it. It starts out null.
std::unique_ptr<Dialogs>& Installed() {
  static std::unique_ptr<Dialogs> dialogs;
  return dialogs;
}

// Whatever the window manager makes of a dialog's type, a dialog of the program has no
// minimise or maximise button.
void MakeDialog(QWidget& dialog) {
  // setWindowFlags replaces the whole set, so the fixed-size hint is read from the old flags and
  // carried over. It also hides a widget that is showing, so this belongs before exec.
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                        (dialog.windowFlags() & Qt::MSWindowsFixedSizeDialogHint));
}

class QtDialogs final : public Dialogs {
 public:
  std::optional<QString> AskOpenPath(const QString& name, const QString& folder,
                                     const QStringList& filters) override {
    QFileDialog dialog(QApplication::activeWindow(), OpenDialogTitle(name), folder);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The name of a file that does not exist is accepted too; the read then reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(name);
    return Run(dialog);
  }

  std::optional<QString> AskSavePath(const QString& name, const QString& folder,
                                     const QStringList& filters) override {
    QFileDialog dialog(QApplication::activeWindow(), SaveDialogTitle(name), folder);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own question about replacing an existing file is off: a returned path may name a file
    // that exists, and asking about it is left to the caller.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(name);
    return Run(dialog);
  }

  std::optional<QString> AskFolder(const QString& title, const QString& folder) override {
    QFileDialog dialog(QApplication::activeWindow(), title, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return Run(dialog);
  }

  void ShowMessage(const QString& title, const QString& text, MessageIcon icon) override {
    QMessageBox box(ToQt(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
    MakeDialog(box);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("&OK"));
    box.exec();
  }

  bool AskToProceed(const QString& title, const QString& text, const QString& proceed) override {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    MakeDialog(box);
    // A caption of the caller's own has no standard button code, so the button's pointer is kept
    // and compared with clickedButton after exec.
    QPushButton* yes = box.addButton(WithMnemonic(proceed), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->setText(QStringLiteral("&Cancel"));
    // Enter and Escape both land on Cancel, so only a deliberate choice of the other button
    // returns true.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == yes;
  }

  SaveAnswer AskToSave(const QString& title, const QString& text, const QString& save) override {
    QMessageBox box(QMessageBox::Warning, title, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    QApplication::activeWindow());
    MakeDialog(box);
    box.button(QMessageBox::Save)->setText(WithMnemonic(save));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // The default branch takes Cancel and whatever else exec may return, so an unexpected result
    // never saves or discards.
    switch (box.exec()) {
      case QMessageBox::Save:
        return SaveAnswer::kSave;
      case QMessageBox::Discard:
        return SaveAnswer::kDiscard;
      default:
        return SaveAnswer::kCancel;
    }
  }

  std::optional<QColor> AskColour(const QColor& initial) override {
    QColorDialog dialog(initial, QApplication::activeWindow());
    MakeDialog(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QColor colour = dialog.selectedColor();
    if (!colour.isValid()) return std::nullopt;
    return colour;
  }

 private:
  // The common end of the three path dialogs, called once their mode, filters and name are set.
  // Gives the first selected path, or nothing when the dialog is rejected or holds no selection.
  static std::optional<QString> Run(QFileDialog& dialog) {
    MakeDialog(dialog);
    // Wide enough for the name, size, type and date columns of the detail view.
    dialog.setViewMode(QFileDialog::Detail);
    const QFontMetrics metrics = dialog.fontMetrics();
    QSize size(metrics.averageCharWidth() * 150, metrics.lineSpacing() * 30);
    if (const QScreen* screen = dialog.screen()) {
      size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    // The minimum is applied after the screen's limit, so it wins when the two conflict.
    dialog.resize(size.expandedTo(dialog.minimumSizeHint()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
  }

  static QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
      case MessageIcon::Information:
        return QMessageBox::Information;
      case MessageIcon::Warning:
        return QMessageBox::Warning;
      case MessageIcon::Error:
        return QMessageBox::Critical;
      case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
  }
};

}  // namespace

QString WithMnemonic(const QString& caption) {
  // An ampersand anywhere counts as the caption's own mnemonic.
  if (caption.contains(QLatin1Char('&'))) return caption;
  // The first letter that Cancel, the other button of a question, does not take.
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // "Copy" becomes "C&opy" and "2 files" becomes "2 &files"; a caption with no letter but "c" is
    // returned unchanged.
    if (caption[i].isLetter() && caption[i].toLower() != QLatin1Char('c')) {
      return caption.left(i) + QLatin1Char('&') + caption.mid(i);
    }
  }
  return caption;
}

QString OpenDialogTitle(const QString& name) { return QStringLiteral("Locate file ") + name; }

QString SaveDialogTitle(const QString& name) { return QStringLiteral("Location to save ") + name; }

std::unique_ptr<Dialogs> InstallDialogs(std::unique_ptr<Dialogs> dialogs) {
  // After the swap the parameter holds the previous dialogs, which pass to the caller, null if
  // there were none. Installing null makes the next CurrentDialogs call build the Qt ones.
  std::swap(Installed(), dialogs);
  return dialogs;
}

// The reference is good only until the installed object is replaced and destroyed, so fetch it for
// each use, as the functions below do.
Dialogs& CurrentDialogs() {
  if (!Installed()) Installed() = MakeQtDialogs();
  return *Installed();
}

std::unique_ptr<Dialogs> MakeQtDialogs() { return std::make_unique<QtDialogs>(); }

QStringList FileFilters(const QString& title, const QStringList& names) {
  // Both values go in with one arg call, so a "%2" inside the title stays as text and is not
  // filled with the names.
  return {QStringLiteral("%1 (%2)").arg(title, names.join(QLatin1Char(' '))),
          QStringLiteral("All files (*)")};
}

QStringList PatchFilters() {
  return FileFilters(QStringLiteral("Patches"), {QStringLiteral("*.json")});
}

std::optional<QString> AskOpenPath(const QString& name, const QString& folder,
                                   const QStringList& filters) {
  return CurrentDialogs().AskOpenPath(name, folder, filters);
}

std::optional<QString> AskSavePath(const QString& name, const QString& folder,
                                   const QStringList& filters) {
  return CurrentDialogs().AskSavePath(name, folder, filters);
}

std::optional<QString> AskFolder(const QString& title, const QString& folder) {
  return CurrentDialogs().AskFolder(title, folder);
}

bool AskToProceed(const QString& title, const QString& text, const QString& proceed) {
  return CurrentDialogs().AskToProceed(title, text, proceed);
}

SaveAnswer AskToSave(const QString& title, const QString& text, const QString& save) {
  return CurrentDialogs().AskToSave(title, text, save);
}

}  // namespace toolkit
