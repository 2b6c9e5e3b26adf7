/*
 * Makes a one-field record from scratch and writes it where the user chooses; it reads no earlier
 * file. The constructor starts the record, BuildContent ties the line edit to the record's first
 * field through a binder, and Create saves whatever the record then holds. Typing therefore goes
 * straight into the document, and Create never reads the edit itself.
 */
#include "editors/category_window.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <optional>
#include <vector>

#include "formats/kinds.h"
#include "toolkit/binder.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/file_steps.h"
#include "toolkit/latin1.h"

namespace display {

CategoryNameWindow::CategoryNameWindow()
    : Window(QStringLiteral("Form7"), QStringLiteral("Custom \"General\" Category Name")),
      file_(formats::CategoryName()) {
  // The dialog has no undo command, so the document keeps no steps.
  file_.Doc().KeepHistory(false);
  file_.StartNew();
  SetOuterSize(300, 120);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetRole(toolkit::WindowRole::Dialog);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

// The binder refers to the document inside file_, which is destroyed as soon as this body ends, so
// the binder has to go first. It is null if the content was never built, and deleting null does
// nothing.
CategoryNameWindow::~CategoryNameWindow() { delete binder_; }

void CategoryNameWindow::BuildContent() {
  QWidget* client = Client();
  auto* grid = new QGridLayout(client);

  auto* label1 = new QLabel(QStringLiteral("Category Name: "), client);
  label1->setObjectName(QStringLiteral("Label1"));
  edit1_ = new QLineEdit(client);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  const formats::Field name = file_.Doc().Fields().front();
  // The length limit comes from the field's description, so the edit and the record agree on it.
  edit1_->setValidator(new toolkit::Latin1Validator(edit1_, static_cast<int>(name.max)));
  label1->setBuddy(edit1_);
  binder_ = new toolkit::Binder(file_.Doc(), this);
  binder_->Bind(edit1_, name);

  // "Create" in a button box, where the platform puts the button that accepts a dialog.
  auto* buttons = new QDialogButtonBox(client);
  buttons->setObjectName(QStringLiteral("Buttons"));
  auto* button1 = new QPushButton(QStringLiteral("Create"), client);
  button1->setObjectName(QStringLiteral("Button1"));
  buttons->addButton(button1, QDialogButtonBox::AcceptRole);
  connect(buttons, &QDialogButtonBox::accepted, this, toolkit::Guarded([this] { Create(); }));

  grid->addWidget(label1, 0, 0);
  grid->addWidget(edit1_, 0, 1);
  grid->setRowStretch(1, 1);
  grid->addWidget(buttons, 2, 0, 1, 2);
}

void CategoryNameWindow::Create() {
  const std::optional<QString> path =
      toolkit::AskSavePath(toolkit::HandsetName(formats::CategoryName()), {},
                           toolkit::KindFilters(formats::CategoryName()));
  if (!path) return;
  // Tells a save the user declined from one that went through, which the result of
  // TryFileOperation alone does not.
  bool written = false;
  if (!toolkit::TryFileOperation([&] { written = toolkit::SaveAsking(file_, *path); }) ||
      !written) {
    // Cancelled, kept or failed: nothing to upload, and the name stays for another try.
    return;
  }
  toolkit::CurrentDialogs().ShowMessage(
      QStringLiteral("Instructions"),
      QStringLiteral("Now upload the file 0259_0005.seem to your phone, and restart it."),
      toolkit::MessageIcon::None);
  // Hiding keeps the window object, and with it the record.
  hide();
}

}  // namespace display
