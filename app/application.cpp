/*
 * Owns the program's windows and routes each file to the editor for its kind. Start-up builds a
 * FormSet, shows the main window, reports the kinds left out, opens the files given and then
 * enters the event loop. A path becomes a kind through its file name, and the kind becomes an
 * editor by a search through Editors(), which also serves the main window's quit and recent-file
 * commands. The window registry and the editor finder are shared by the whole program, so the
 * constructor fills them and the destructor empties them.
 */
#include "app/application.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

#include "app/about_window.h"
#include "app/main_window.h"
#include "app/record_kinds_window.h"
#include "editors/bit_dialog.h"
#include "editors/category_window.h"
#include "editors/described_kind_window.h"
#include "editors/feature_editor.h"
#include "editors/gain_window.h"
#include "editors/handset_folder_window.h"
#include "editors/lcd_text_window.h"
#include "editors/menu_window.h"
#include "editors/scheme_window.h"
#include "editors/startup_options_window.h"
#include "formats/kinds.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/error_report_text.h"
#include "toolkit/file_steps.h"
#include "toolkit/window_registry.h"

namespace app {
template <class Form, class... Args>
Form* FormSet::Create(Args&&... args) {
  auto form = std::make_unique<Form>(std::forward<Args>(args)...);
  Form* raw = form.get();
  toolkit::Windows().Add(*raw);
  // The vector may move its pointers as it grows, but the window itself stays where it is on the
  // heap, so the raw pointer holds until the destructor pops the entry.
  forms_.push_back(std::move(form));
  return raw;
}

// Order matters: Form6 is built from *Form3, so Form3 must exist by then. The main window receives
// this set while the other pointers are still null, and so looks them up only when a command runs.
FormSet::FormSet() {
  toolkit::Windows().Clear();
  Form1 = Create<MainWindow>(*this, links_);
  Form2 = Create<display::OuterDisplayTextWindow>();
  Form3 = Create<features::FeatureEditor>(links_);
  Form4 = Create<AboutWindow>();
  links_.about = Form4;
  Form5 = Create<gain::GainTableEditor>(links_);
  Form6 = Create<features::BitSettingDialog>(*Form3);
  links_.bit_dialog = Form6;
  Form7 = Create<display::CategoryNameWindow>();
  Form8 = Create<display::StartupOptionsEditor>(links_);
  Form9 = Create<menu::MenuEditor>(links_);
  Form10 = Create<colours::ColourSchemeEditor>(links_);
  handset_folder = Create<handset::HandsetFolderWindow>(
      [this](const QString& path, const QString& handset) { OpenFiles(*this, {path}, handset); });
  // A kind described in a file gets a window made from its description; none is built
  // before it is shown.
  for (const formats::Format* kind : formats::AllFormats()) {
    if (!formats::KindSource(*kind).empty()) {
      described.push_back(Create<described::DescribedKindEditor>(*kind, links_));
    }
  }
  const auto editor_of = [this](const formats::Format& kind) { return EditorOf(&kind); };
  record_kinds = Create<RecordKindsWindow>(editor_of);
  // A file that looks like another kind than its editor's is offered to that kind's editor.
  toolkit::EditorWindow::SetEditorFinder(editor_of);
}

// The finder captures this set, so it is dropped first, and the registry is emptied before the
// windows it lists are destroyed. Popping from the back destroys them in reverse order of
// creation, so Form6 goes before Form3.
FormSet::~FormSet() {
  toolkit::EditorWindow::SetEditorFinder({});
  toolkit::Windows().Clear();
  while (!forms_.empty()) forms_.pop_back();
}

// The kind a file's name gives, as seemtool takes it, and the editor of that kind.
toolkit::EditorWindow* FormSet::EditorFor(const QString& path) const {
  return EditorOf(formats::FormatForFile(QFileInfo(path).fileName().toStdString()));
}

// Kinds are compared by address, not by content. A null kind matches no editor, so an unknown file
// name ends in null here.
toolkit::EditorWindow* FormSet::EditorOf(const formats::Format* kind) const {
  for (toolkit::EditorWindow* editor : Editors()) {
    if (kind == &editor->Kind()) return editor;
  }
  return nullptr;
}

// Quitting asks only the editors in this list about unsaved changes, so a new file editor has to
// be added here too.
std::vector<toolkit::EditorWindow*> FormSet::Editors() const {
  std::vector<toolkit::EditorWindow*> editors = {Form2, Form3, Form5, Form8, Form9, Form10};
  editors.insert(editors.end(), described.begin(), described.end());
  return editors;
}

QString FormSet::KnownNames() const {
  QStringList names;
  for (const formats::Format* format : formats::AllFormats()) {
    if (!EditorOf(format)) continue;
    for (std::size_t which = 0; which < format->FileNames().size(); ++which) {
      names << toolkit::HandsetName(*format, which);
    }
  }
  return toolkit::Listed(names);
}

void OpenFiles(const FormSet& forms, const QStringList& files, const QString& handset) {
  for (const QString& file : files) {
    // Each file has its own guard, and the return below leaves only the lambda, so the loop goes
    // on to the next file.
    toolkit::RunGuarded([&] {
      if (toolkit::EditorWindow* editor = forms.EditorFor(file)) {
        editor->OpenPath(file, handset);
        return;
      }
      toolkit::CurrentDialogs().ShowMessage(
          QString::fromUtf8(toolkit::kApplicationTitle),
          QStringLiteral("%1 is not a file this editor knows by its name. It opens %2.")
              .arg(QDir::toNativeSeparators(file), forms.KnownNames()),
          toolkit::MessageIcon::Warning);
    });
  }
}

void ReportLeftOutKinds() {
  if (const QString left_out = RecordKindsWindow::LeftOutText(); !left_out.isEmpty()) {
    toolkit::CurrentDialogs().ShowMessage(QString::fromUtf8(toolkit::kApplicationTitle), left_out,
                                          toolkit::MessageIcon::Warning);
  }
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    toolkit::ReportCurrentException();
    return false;
  }
}

int RunApplication(const FormFactory& create_forms, const QStringList& files) {
  std::unique_ptr<FormSet> forms;
  try {
    forms = create_forms();
    toolkit::ShowForm(*forms->Form1);
  } catch (...) {
    toolkit::ReportCurrentException();
    return 1;
  }
  ReportLeftOutKinds();
  OpenFiles(*forms, files);
  // The windows are destroyed as this function returns, while the application object in main still
  // exists, as Qt widgets require.
  return QApplication::exec();
}

}  // namespace app
