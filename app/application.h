#pragma once

#include <QApplication>

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/editor_window.h"
#include "toolkit/window.h"

namespace display {
class OuterDisplayTextWindow;
class CategoryNameWindow;
class StartupOptionsEditor;
}  // namespace display
namespace features {
class FeatureEditor;
class BitSettingDialog;
}  // namespace features
namespace gain {
class GainTableEditor;
}
namespace menu {
class MenuEditor;
}
namespace colours {
class ColourSchemeEditor;
}
namespace handset {
class HandsetFolderWindow;
}
namespace described {
class DescribedKindEditor;
}

namespace app {

class MainWindow;
class AboutWindow;
class RecordKindsWindow;

// The ten windows of the program, created hidden in their fixed order, one instance each,
// and registered for the show rule. Creating them reads no file and shows no dialog; each
// builds its controls when it is first shown or a command first reaches it.
class FormSet {
 public:
  FormSet();
  ~FormSet();
  FormSet(const FormSet&) = delete;
  FormSet& operator=(const FormSet&) = delete;

  // The editor that reads files of this name (as on the handset: "0032_0001.seem",
  // "gain_table.bin", ...), or none.
  toolkit::EditorWindow* EditorFor(const QString& path) const;
  // The editor of a kind, or none (a kind no editor shows, or no kind).
  toolkit::EditorWindow* EditorOf(const formats::Format* kind) const;
  // The file editors, in the order they were created.
  std::vector<toolkit::EditorWindow*> Editors() const;
  // The file names EditorFor knows, for a message.
  QString KnownNames() const;

  MainWindow* Form1 = nullptr;
  display::OuterDisplayTextWindow* Form2 = nullptr;
  features::FeatureEditor* Form3 = nullptr;
  AboutWindow* Form4 = nullptr;
  gain::GainTableEditor* Form5 = nullptr;
  features::BitSettingDialog* Form6 = nullptr;
  display::CategoryNameWindow* Form7 = nullptr;
  display::StartupOptionsEditor* Form8 = nullptr;
  menu::MenuEditor* Form9 = nullptr;
  colours::ColourSchemeEditor* Form10 = nullptr;
  // A handset's files as one set, from the main window's File menu.
  handset::HandsetFolderWindow* handset_folder = nullptr;
  // One editor for each kind described in a file, in the order the kinds were read.
  std::vector<described::DescribedKindEditor*> described;
  // Every kind and where it comes from, from the main window's File menu.
  RecordKindsWindow* record_kinds = nullptr;

 private:
  template <class Form, class... Args>
  Form* Create(Args&&... args);

  // Filled in as the windows are created; windows made earlier find later ones through it.
  toolkit::WindowLinks links_;
  std::vector<std::unique_ptr<toolkit::Window>> forms_;
};

// Reports an error that escapes an event handler instead of letting it cross Qt's loop.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Start-up: creates the windows, shows the main window and runs the event loop. Gives 0 when
// the loop ends, 1 when start-up failed (after the error report). Tests pass their own
// way of creating the windows.
using FormFactory = std::function<std::unique_ptr<FormSet>()>;
// `files` are opened, each in the editor that owns its name, once the main window shows.
int RunApplication(
    const FormFactory& create_forms = [] { return std::make_unique<FormSet>(); },
    const QStringList& files = {});

// Says which descriptions of kinds were left out and why, in one message; nothing when none
// was. Start-up says it once.
void ReportLeftOutKinds();

// Opens each file in the editor that owns its name; an unknown name gets a message. `handset`,
// where given, names the handset's folder the files come from, which the editors' titles show.
void OpenFiles(const FormSet& forms, const QStringList& files, const QString& handset = {});

}  // namespace app
