#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/record_kinds_window.h"
#include "editors/category_window.h"
#include "editors/feature_editor.h"
#include "editors/gain_window.h"
#include "editors/handset_folder_window.h"
#include "editors/lcd_text_window.h"
#include "editors/menu_window.h"
#include "editors/scheme_window.h"
#include "editors/startup_options_window.h"
#include "formats/kinds.h"
#include "formats/seem_text.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/error_report_text.h"
#include "toolkit/file_steps.h"
#include "toolkit/recent_files.h"

namespace app {
namespace {

QPushButton* AddButton(QWidget* parent, QLayout* layout, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  layout->addWidget(button);
  return button;
}

// Keeps a layout's side margins equal to those of a control inside a frame, so that a button
// below the frame stands exactly under the frame's buttons.
class LineUp : public QObject {
 public:
  LineUp(QWidget* inner, QWidget* frame, QLayout* row) : QObject(inner), frame_(frame), row_(row) {
    inner->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
      auto* inner = static_cast<QWidget*>(watched);
      const int left = inner->mapTo(frame_, QPoint(0, 0)).x();
      const int right = frame_->width() - left - inner->width();
      row_->setContentsMargins(left, 0, right, 0);
    }
    return false;
  }

 private:
  QWidget* frame_;
  QLayout* row_;
};

}  // namespace

MainWindow::MainWindow(const FormSet& forms, const toolkit::WindowLinks& links)
    : Window(QStringLiteral("Form1"), QString::fromUtf8(toolkit::kApplicationTitle)),
      forms_(forms),
      links_(links),
      gprs_file_(formats::GprsText()) {
  gprs_file_.StartNew();
  SetTitleButtons(toolkit::TitleButtons::MinimiseMaximiseClose);
  SetPlacement(toolkit::Placement::CentreOnDesktop);
  SetOuterSize(460, 200);
  setAcceptDrops(true);
  // Made with the window, before any editor builds its File menu, which shows it too; Ctrl+Q
  // quits from every window of the program.
  auto* quit = new QAction(QStringLiteral("&Quit"), this);
  quit->setObjectName(QStringLiteral("Quit1"));
  quit->setShortcut(QKeySequence::Quit);
  quit->setShortcutContext(Qt::ApplicationShortcut);
  connect(quit, &QAction::triggered, this, toolkit::Guarded([this] { Quit(); }));
  toolkit::SetQuitCommand(quit);
}

void MainWindow::BuildContent() {
  QWidget* client = Client();
  auto* grid = new QGridLayout(client);

  auto* fun = new QGroupBox(QStringLiteral("Fun Stuff"), client);
  fun->setObjectName(QStringLiteral("GroupBox1"));
  auto* fun_layout = new QVBoxLayout(fun);
  // The window a button shows, looked up when it is clicked: start-up creates the windows
  // after this one.
  using WindowOf = toolkit::Window* (*)(const FormSet&);
  struct ButtonRow {
    const char* name;
    const char* caption;
    WindowOf window;  // or none
  };
  static constexpr ButtonRow kFunButtons[] = {
      {"Button1", "&Customize Outer LCD Display",
       [](const FormSet& f) -> toolkit::Window* { return f.Form2; }},
      {"Button4", "Color &Scheme Editor",
       [](const FormSet& f) -> toolkit::Window* { return f.Form10; }},
      {"Button5", "&Remove GPRS Text", nullptr},
  };
  // Alt and a digit of the file's name: its letters are taken by the menus and the buttons
  // above.
  static constexpr ButtonRow kEditorButtons[] = {
      {"Button2", "00&32_0001.seem", [](const FormSet& f) -> toolkit::Window* { return f.Form3; }},
      {"Button6", "00&4a_0001.seem", [](const FormSet& f) -> toolkit::Window* { return f.Form8; }},
      {"Button3", "&Gain Table", [](const FormSet& f) -> toolkit::Window* { return f.Form5; }},
  };

  auto* editors = new QGroupBox(QStringLiteral("Editors"), client);
  editors->setObjectName(QStringLiteral("GroupBox2"));
  auto* editor_layout = new QVBoxLayout(editors);

  auto connect_row = [this](QPushButton* button, const ButtonRow& row) {
    if (row.window) {
      const WindowOf window = row.window;
      const char* caption = row.caption;
      connect(button, &QPushButton::clicked, this, toolkit::Guarded([this, window, caption] {
                toolkit::ShowLinked(window(forms_), caption);
              }));
    }
  };
  for (const ButtonRow& row : kFunButtons)
    connect_row(AddButton(fun, fun_layout, row.name, row.caption), row);
  for (const ButtonRow& row : kEditorButtons) {
    connect_row(AddButton(editors, editor_layout, row.name, row.caption), row);
  }
  fun_layout->addStretch();
  editor_layout->addStretch();
  connect(findChild<QPushButton*>(QStringLiteral("Button5")), &QPushButton::clicked, this,
          toolkit::Guarded([this] { RemoveGprsText(); }));

  auto* button7 = new QPushButton(QStringLiteral("&mma_ucp Editor"), client);
  button7->setObjectName(QStringLiteral("Button7"));
  connect(button7, &QPushButton::clicked, this,
          toolkit::Guarded([this] { toolkit::ShowLinked(forms_.Form9, "menu editor"); }));

  // Lined up with the buttons inside the frame above it, whatever the style's frame margins.
  auto* button7_row = new QVBoxLayout;
  button7_row->addWidget(button7);
  new LineUp(findChild<QPushButton*>(QStringLiteral("Button2")), editors, button7_row);

  grid->addWidget(fun, 0, 0, 2, 1);
  grid->addWidget(editors, 0, 1);
  grid->addLayout(button7_row, 1, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  QMenu* file = MenuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  // The category name window has no button: a command, with Ctrl+G, is the way to it.
  QAction* category = file->addAction(QStringLiteral("Custom \"General\" &Category Name\u2026"));
  category->setObjectName(QStringLiteral("CategoryName1"));
  category->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(category, &QAction::triggered, this,
          toolkit::Guarded([this] { toolkit::ShowLinked(forms_.Form7, "category name window"); }));
  // A handset's files as one set.
  QAction* folder = file->addAction(QStringLiteral("Open Handset &Folder\u2026"));
  folder->setObjectName(QStringLiteral("OpenHandsetFolder1"));
  folder->setShortcut(QKeySequence::Open);
  connect(folder, &QAction::triggered, this, toolkit::Guarded([this] {
            toolkit::ShowLinked(forms_.handset_folder, "handset folder window");
            forms_.handset_folder->OpenFolder();
          }));
  // Every kind of file, built in or described in a file, and the editors of those described.
  QAction* kinds = file->addAction(QStringLiteral("Record &Kinds\u2026"));
  kinds->setObjectName(QStringLiteral("RecordKinds1"));
  connect(kinds, &QAction::triggered, this, toolkit::Guarded([this] {
            toolkit::ShowLinked(forms_.record_kinds, "record kinds window");
          }));
  // The files every editor read or saved last, each opened again in the editor that had it.
  toolkit::AddRecentMenu(file, QString(), [this](const toolkit::RecentFile& recent) {
    OpenRecent(recent.window, recent.path);
  });
  file->addSeparator();
  file->addAction(toolkit::QuitCommand());
  // "About" is a command on the menu bar itself, not a menu.
  AddAboutCommand(links_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Qt would keep running while another window is visible; closing the main window ends
  // the program.
  bool quit = false;
  toolkit::RunGuarded([&] { quit = Quit(); });
  if (quit) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!toolkit::DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList files = toolkit::DroppedFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  OpenFiles(forms_, files);
}

void MainWindow::OpenRecent(const QString& window, const QString& path) {
  for (toolkit::EditorWindow* editor : forms_.Editors()) {
    if (editor->objectName() == window) {
      editor->OpenPath(path);
      return;
    }
  }
  // An editor this program has not: the file's name picks one.
  OpenFiles(forms_, {path});
}

void MainWindow::RemoveGprsText() {
  const std::optional<QString> path = toolkit::AskSavePath(
      toolkit::HandsetName(formats::GprsText()), {}, toolkit::KindFilters(formats::GprsText()));
  if (!path) return;
  toolkit::TryFileOperation([&] { toolkit::SaveAsking(gprs_file_, *path); });
}

bool MainWindow::Quit() {
  std::vector<toolkit::EditorWindow*> modified;
  QStringList names;
  for (toolkit::EditorWindow* editor : forms_.Editors()) {
    if (editor->IsModified()) {
      modified.push_back(editor);
      names << editor->ShownFileName();
    }
  }
  if (!modified.empty()) {
    const QString listed = toolkit::Listed(names);
    switch (
        toolkit::AskToSave(QString::fromUtf8(toolkit::kApplicationTitle),
                           QStringLiteral("Save the changes to %1 before quitting?").arg(listed),
                           QStringLiteral("Save All"))) {
      case toolkit::SaveAnswer::kCancel:
        return false;
      case toolkit::SaveAnswer::kDiscard:
        break;
      case toolkit::SaveAnswer::kSave:
        // Each editor saves as its own Save does, in front so the user sees which file it
        // is; a save cancelled, refused or failed keeps the program running from there.
        for (toolkit::EditorWindow* editor : modified) {
          if (editor->IsShown()) editor->BringToFront();
          if (!editor->SaveFile() || editor->IsModified()) return false;
        }
        break;
    }
  }
  QCoreApplication::exit(0);
  return true;
}

}  // namespace app
