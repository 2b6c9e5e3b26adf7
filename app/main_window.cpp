#include "app/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/error_report_text.h"
#include "display/seem_text.h"
#include "seemio/file_access.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"

namespace app {
namespace {

QPushButton* AddButton(QWidget* parent, QLayout* layout, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  layout->addWidget(button);
  return button;
}

}  // namespace

TForm1::TForm1() : TForm(QStringLiteral("Form1"), QString::fromUtf8(kApplicationTitle)) {
  SetTitleButtons(toolkit::TitleButtons::MinimiseMaximiseClose);
  SetPlacement(toolkit::Placement::CentreOnDesktop);

  QWidget* client = Client();
  auto* grid = new QGridLayout(client);

  auto* fun = new QGroupBox(QStringLiteral("Fun Stuff"), client);
  fun->setObjectName(QStringLiteral("GroupBox1"));
  auto* fun_layout = new QVBoxLayout(fun);
  struct ButtonRow {
    const char* name;
    const char* caption;
    const char* form;  // the window it shows, or none
  };
  static constexpr ButtonRow kFunButtons[] = {
      {"Button1", "Customize Outer LCD Display", "Form2"},
      {"Button4", "Color Scheme Editor", "Form10"},
      {"Button5", "Remove GPRS Text", nullptr},
  };
  static constexpr ButtonRow kEditorButtons[] = {
      {"Button2", "0032_0001.seem", "Form3"},
      {"Button6", "004a_0001.seem", "Form8"},
      {"Button3", "Gain Table", "Form5"},
  };

  auto* editors = new QGroupBox(QStringLiteral("Editors"), client);
  editors->setObjectName(QStringLiteral("GroupBox2"));
  auto* editor_layout = new QVBoxLayout(editors);

  auto connect_row = [this](QPushButton* button, const ButtonRow& row) {
    if (row.form) {
      const char* form = row.form;
      connect(button, &QPushButton::clicked, this,
              toolkit::Guarded([form] { toolkit::ShowFormNamed(form); }));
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
          toolkit::Guarded([this] { Button5Click(); }));

  auto* button7 = new QPushButton(QStringLiteral("mma_ucp Editor"), client);
  button7->setObjectName(QStringLiteral("Button7"));
  connect(button7, &QPushButton::clicked, this,
          toolkit::Guarded([] { toolkit::ShowFormNamed("Form9"); }));

  grid->addWidget(fun, 0, 0, 2, 1);
  grid->addWidget(editors, 0, 1);
  grid->addWidget(button7, 1, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  SetOuterSize(460, 200);

  QMenu* file = MenuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  QAction* quit = file->addAction(QStringLiteral("&Quit"));
  quit->setObjectName(QStringLiteral("Quit1"));
  connect(quit, &QAction::triggered, this, toolkit::Guarded([this] { Quit1Click(); }));
  // "About" is a command on the menu bar itself, not a menu.
  AddAboutCommand();

  // The category name window has no button; this shortcut is the way to it.
  auto* category = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
  category->setObjectName(QStringLiteral("CategoryShortcut"));
  connect(category, &QShortcut::activated, this,
          toolkit::Guarded([] { toolkit::ShowFormNamed("Form7"); }));
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Qt would keep running while another window is visible; closing the main window ends
  // the program.
  event->accept();
  Quit1Click();
}

void TForm1::Button5Click() {
  const std::optional<QString> path = toolkit::AskSavePath(QStringLiteral("01a8_0001.seem"));
  if (!path) return;
  toolkit::TryFileOperation([&] { seemio::WriteRecord(*path, display::GprsTextRecord()); });
}

void TForm1::Quit1Click() { QCoreApplication::exit(0); }

}  // namespace app
