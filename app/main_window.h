#pragma once

#include "formats/document_file.h"
#include "toolkit/window.h"

class QCloseEvent;

namespace app {

class FormSet;

// The main window: one button for each feature, "Quit" and "About".
class MainWindow : public toolkit::Window {
  Q_OBJECT

 public:
  // The buttons show the windows of `forms`, which start-up creates after this one.
  MainWindow(const FormSet& forms, const toolkit::WindowLinks& links);

 protected:
  void BuildContent() override;
  void closeEvent(QCloseEvent* event) override;
  // A file dropped here opens in the editor that owns its name.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void RemoveGprsText();
  // A file of Open Recent, in the editor `window` that had it.
  void OpenRecent(const QString& window, const QString& path);
  // Ends the program; with unsaved changes in any editor, only once the user agrees. False
  // when the user chose to stay.
  bool Quit();

  const FormSet& forms_;
  const toolkit::WindowLinks& links_;
  // The GPRS record, and the file last written, which writing it again replaces without
  // asking.
  formats::DocumentFile gprs_file_;
};

}  // namespace app
