#include "app/about_window.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>

namespace app {
namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

}  // namespace

AboutWindow::AboutWindow() : Window(QStringLiteral("Form4"), QStringLiteral("About Ferrowyn")) {
  SetOuterSize(330, 200);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetRole(toolkit::WindowRole::Dialog);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

void AboutWindow::BuildContent() {
  QWidget* client = Client();
  auto* grid = new QGridLayout(client);

  auto* version = new QHBoxLayout;
  version->addWidget(MakeLabel(client, "Label3", QStringLiteral("Version: ")));
  version->addWidget(MakeLabel(client, "Label4", QStringLiteral("1.0")));
  version->addStretch();
  grid->addLayout(version, 0, 0, 1, 2);

  QLabel* created = MakeLabel(client, "Label1", QStringLiteral("Created by: "));
  grid->addWidget(created, 1, 0, Qt::AlignTop);
  auto* memo = new QPlainTextEdit(client);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setPlainText(QStringLiteral(
      "Brannock\nferrowyn@users.noreply.github.com\nhttps://github.com/ferrowyn/ferrowyn"));
  // Read-only, not disabled: the address can be read, selected and copied.
  memo->setReadOnly(true);
  memo->setFocusPolicy(Qt::ClickFocus);
  memo->setAccessibleName(QStringLiteral("Created by"));
  created->setBuddy(memo);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Three lines, and never less than the control needs.
  memo->setFixedHeight(std::max(memo->minimumSizeHint().height(),
                                memo->fontMetrics().lineSpacing() * 3 + 2 * memo->frameWidth() +
                                    2 * static_cast<int>(memo->document()->documentMargin())));
  grid->addWidget(memo, 1, 1);

  // The address is a link that opens in the browser, reached with Tab too. It stands on a line
  // of its own, which the label is always wide enough for, so it is never broken inside.
  const QString address = QStringLiteral("https://github.com/ferrowyn/ferrowyn/wiki/Seem-files");
  QLabel* credit = MakeLabel(
      client, "Label2",
      QStringLiteral("Thanks to the seem file researchers for the information on seem files:"
                     "<br><a href=\"%1\">%1</a>")
          .arg(address));
  credit->setTextFormat(Qt::RichText);
  credit->setWordWrap(true);
  credit->setOpenExternalLinks(true);
  credit->setTextInteractionFlags(Qt::TextBrowserInteraction);
  credit->setMinimumWidth(credit->fontMetrics().horizontalAdvance(address) +
                          credit->fontMetrics().averageCharWidth());
  grid->addWidget(credit, 2, 0, 1, 2);
  grid->setRowStretch(3, 1);

  // Close, where the platform puts it; Escape closes too (toolkit::Window).
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, client);
  buttons->setObjectName(QStringLiteral("Buttons"));
  QPushButton* close = buttons->button(QDialogButtonBox::Close);
  close->setObjectName(QStringLiteral("CloseButton"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  grid->addWidget(buttons, 4, 0, 1, 2);
  // Close has the focus as the window opens, and Return closes it; Tab goes on to the link.
  close->setDefault(true);
  QWidget::setTabOrder(close, credit);
}

}  // namespace app
