/*
 * Lists the known file formats in a tree of five columns and shows the editor of the selected one.
 * BuildContent makes the widgets and connections and ends with Fill, which FormShow runs again to
 * rebuild the rows. Fill stores in each row whether its kind has an editor. The button reads that
 * flag, while OpenSelected looks the editor up afresh from the name in the row.
 */
#include "app/record_kinds_window.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "formats/kinds.h"
#include "toolkit/columns_tree.h"
#include "toolkit/editor_window.h"
#include "toolkit/error_report.h"
#include "toolkit/file_steps.h"

namespace app {
RecordKindsWindow::RecordKindsWindow(EditorOf editor_of)
    : Window(QStringLiteral("RecordKinds"), QStringLiteral("Record Kinds")),
      editor_of_(std::move(editor_of)) {
  // A list a user may widen or lengthen, so a window of its own rather than a dialog.
  SetTitleButtons(toolkit::TitleButtons::MinimiseMaximiseClose);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

QString RecordKindsWindow::LeftOutText() {
  QStringList reasons;
  for (const formats::LeftOutKind& left : formats::LeftOutKinds())
    reasons << toolkit::FromUtf8(left.reason);
  // An empty string here is what makes Fill hide the label, so the heading never appears without a
  // reason under it.
  if (reasons.isEmpty()) return {};
  return QStringLiteral(
             "These descriptions of record kinds were left out; every other kind "
             "works as ever:\n\n") +
         reasons.join(QLatin1Char('\n'));
}

void RecordKindsWindow::BuildContent() {
  QWidget* client = Client();
  auto* layout = new QVBoxLayout(client);
  auto* caption = new QLabel(QStringLiteral("&Kinds of file:"), client);
  caption->setObjectName(QStringLiteral("KindsLabel"));
  layout->addWidget(caption);
  list_ = new toolkit::ColumnsTree(client);
  list_->setObjectName(QStringLiteral("KindsList"));
  list_->setAccessibleName(QStringLiteral("Kinds of file"));
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Title"), QStringLiteral("Files"),
                          QStringLiteral("Fields"), QStringLiteral("From")});
  caption->setBuddy(list_);
  layout->addWidget(list_, 1);

  auto* left_out = new QLabel(client);
  // Fill finds this label by its object name, so the two strings must stay the same.
  left_out->setObjectName(QStringLiteral("LeftOut"));
  left_out->setWordWrap(true);
  left_out->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  layout->addWidget(left_out);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, client);
  buttons->setObjectName(QStringLiteral("Buttons"));
  QPushButton* open =
      buttons->addButton(QStringLiteral("&Open a File\u2026"), QDialogButtonBox::ActionRole);
  open->setObjectName(QStringLiteral("OpenKind"));
  connect(open, &QPushButton::clicked, this, toolkit::Guarded([this] { OpenSelected(); }));
  connect(list_, &QTreeWidget::itemActivated, this, toolkit::Guarded([this] { OpenSelected(); }));
  // Connected before the first Fill, so that selecting the first row there also sets the button.
  // With no current row the button is disabled.
  connect(list_, &QTreeWidget::currentItemChanged, this, [this, open] {
    const QTreeWidgetItem* item = list_->currentItem();
    open->setEnabled(item && item->data(0, Qt::UserRole).toBool());
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  layout->addWidget(buttons);
  // Last, because Fill uses both list_ and the LeftOut label.
  Fill();
}

void RecordKindsWindow::FormShow() { Fill(); }

void RecordKindsWindow::Fill() {
  list_->clear();
  for (const formats::Format* kind : formats::AllFormats()) {
    QStringList files;
    for (const std::string_view name : kind->FileNames()) files << toolkit::FromUtf8(name);
    // A count of 0 is shown as "one for each record", any other as its number.
    const std::size_t fields = kind->Description().fields.size();
    const std::string source = formats::KindSource(*kind);
    auto* item = new QTreeWidgetItem(
        list_, {toolkit::FromUtf8(kind->Name()), toolkit::FromUtf8(kind->Title()),
                files.join(QStringLiteral(", ")),
                fields == 0 ? QStringLiteral("one for each record") : QString::number(fields),
                source.empty() ? QStringLiteral("built in") : toolkit::FromUtf8(source)});
    // Kept under UserRole of column 0, where the button's handler reads it. An empty editor_of_ is
    // tested first, since calling an empty std::function throws.
    item->setData(0, Qt::UserRole, editor_of_ && editor_of_(*kind) != nullptr);
  }
  // Selected only once the rows carry their flags, because the handler reads the flag as the
  // current row changes.
  list_->setCurrentItem(list_->topLevelItem(0));
  const QString left_out = LeftOutText();
  auto* label = findChild<QLabel*>(QStringLiteral("LeftOut"));
  label->setText(left_out);
  label->setVisible(!left_out.isEmpty());
  // As wide as its columns, where the screen has room.
  list_->FitColumns();
  // Comes after the label and the columns are settled, as both change the room the content needs.
  FitToContent();
}

void RecordKindsWindow::OpenSelected() {
  const QTreeWidgetItem* item = list_->currentItem();
  if (!item) return;
  // Column 0 holds the kind's Name(), which serves as the key here; changing what that column
  // shows would break this lookup.
  const formats::Format* kind = formats::FormatNamed(item->text(0).toStdString());
  toolkit::EditorWindow* editor = kind && editor_of_ ? editor_of_(*kind) : nullptr;
  // Activating a row gets here without the button, so a kind with no editor must be turned away
  // here too.
  if (!editor) return;
  toolkit::ShowForm(*editor);
}

}  // namespace app
