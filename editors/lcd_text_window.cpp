#include "editors/lcd_text_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <cstdint>
#include <optional>
#include <vector>

#include "formats/kinds.h"
#include "render/stand_ins.h"
#include "seemio/file_session.h"
#include "toolkit/binder.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/file_steps.h"
#include "toolkit/latin1.h"

namespace display {

OuterDisplayTextWindow::OuterDisplayTextWindow()
    : EditorWindow(QStringLiteral("Form2"), QStringLiteral("Customize Outer LCD Display Text"),
                   formats::LcdText()),
      new_text_(formats::LcdText()),
      second_file_(formats::LcdText()) {
  new_text_.KeepHistory(false);
  new_text_.StartNew();
  SetOuterSize(360, 170);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

OuterDisplayTextWindow::~OuterDisplayTextWindow() { delete new_text_binder_; }

void OuterDisplayTextWindow::BuildEditor() {
  QWidget* client = Client();
  auto* grid = new QGridLayout(client);

  auto* label2 = new QLabel(QStringLiteral("Current LCD Text: "), client);
  label2->setObjectName(QStringLiteral("Label2"));
  edit1_ = new QLineEdit(client);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  // Read-only, not disabled: the current text can be read, selected and copied.
  edit1_->setReadOnly(true);
  // Tab goes to the fields the user fills in; a click still selects the current text.
  edit1_->setFocusPolicy(Qt::ClickFocus);
  label2->setBuddy(edit1_);

  auto* label3 = new QLabel(QStringLiteral("New LCD Text: "), client);
  label3->setObjectName(QStringLiteral("Label3"));
  edit2_ = new QLineEdit(client);
  edit2_->setObjectName(QStringLiteral("Edit2"));
  const formats::Field text = Document().Fields().front();
  edit2_->setValidator(new toolkit::Latin1Validator(edit2_, static_cast<int>(text.max)));
  label3->setBuddy(edit2_);
  // The current text shows the file read; the new text is a record of its own.
  Binding().Bind(edit1_, text);
  new_text_binder_ = new toolkit::Binder(new_text_, this);
  new_text_binder_->Bind(edit2_, text);
  OnDocument([this](const formats::Document::Notice& notice) {
    if (notice.event == formats::Document::Event::kReplaced) {
      ShowStatus(QStringLiteral("Read current lcd text from 0061_0001.seem"));
    }
  });

  auto* button1 = new QPushButton(QStringLiteral("Update"), client);
  button1->setObjectName(QStringLiteral("Button1"));
  connect(button1, &QPushButton::clicked, this, toolkit::Guarded([this] { Update(); }));

  grid->addWidget(label2, 0, 0);
  grid->addWidget(edit1_, 0, 1);
  grid->addWidget(label3, 1, 0);
  grid->addWidget(edit2_, 1, 1);
  grid->addWidget(button1, 2, 1, Qt::AlignLeft);
  grid->setRowStretch(3, 1);

  // One panel whose text stays until the next message; a status bar message would vanish.
  status_ = new QLabel(QStringLiteral("Status: Idle"));
  status_->setObjectName(QStringLiteral("StatusPanel"));
  status_->setIndent(4);
  StatusBar()->addWidget(status_, 1);
}

void OuterDisplayTextWindow::ShowStatus(const QString& message) {
  status_->setText(QStringLiteral("Status: ") + message);
}

void OuterDisplayTextWindow::FormShow() { OpenFile(); }

void OuterDisplayTextWindow::Update() {
  if (const std::optional<QString> path =
          toolkit::AskOpenPath(toolkit::HandsetName(formats::StartupOptions()), FileFolder(),
                               toolkit::KindFilters(formats::StartupOptions()))) {
    ShowStatus(QStringLiteral("Enabling custom LCD text feature"));
    const formats::BytePatch patch = formats::CustomLcdTextOn();
    const std::uint8_t value[] = {patch.value};
    // A failed switch is reported and the update goes on to the text files.
    if (toolkit::TryFileOperation([&] {
          seemio::WriteInPlace(toolkit::FsPath(*path, "change"),
                               static_cast<std::int64_t>(patch.offset), value);
        })) {
      ShowStatus(QStringLiteral("Enabled custom LCD Text feature"));
    }
  }
  // The record writes are not guarded here: a file that cannot be created reaches the
  // error report and ends the command, so the second save dialog is not shown. A file that
  // would be replaced is asked about first; keeping it ends only its own write.
  if (const std::optional<QString> path = toolkit::AskSavePath(
          toolkit::HandsetName(Kind(), 0), FileFolder(), toolkit::KindFilters(Kind(), 0))) {
    toolkit::SaveAsking(File(), *path, new_text_.Bytes());
  }
  // The status follows the second record, as it always has: said only once it is written.
  if (const std::optional<QString> path = toolkit::AskSavePath(
          toolkit::HandsetName(Kind(), 1), FileFolder(), toolkit::KindFilters(Kind(), 1))) {
    if (toolkit::SaveAsking(second_file_, *path, new_text_.Bytes())) {
      ShowStatus(QStringLiteral("Wrote new seem files"));
    }
  }
}

}  // namespace display
