#include "menu/menu_window.h"

#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QQueue>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>
#include <utility>

#include "seemio/file_access.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/latin1.h"

namespace menu {
namespace {

const QString kFileName = QStringLiteral("mma_ucp");
constexpr int kRecordRole = Qt::UserRole;

// The in-place editor of a label: typed text is checked by the window before it reaches the
// label or the record, so a refused name never shows.
class NameDelegate : public QStyledItemDelegate {
 public:
  explicit NameDelegate(TForm9* form) : QStyledItemDelegate(form), form_(form) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                        const QModelIndex& /*index*/) const override {
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("TreeView1Editor"));
    // Characters only: a length limit would stop typing at 15 and hide the "Max Length is
    // 15" box from the user.
    editor->setValidator(new toolkit::Latin1Validator(editor));
    return editor;
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    toolkit::RunGuarded([&] {
      const QString text = static_cast<QLineEdit*>(editor)->text();
      const std::size_t row = index.data(kRecordRole).value<qulonglong>();
      if (const std::optional<QString> label = form_->TreeView1Edited(row, text)) {
        model->setData(index, *label, Qt::EditRole);
      }
    });
  }

 private:
  TForm9* form_;
};

// The tree items of the model's entries, top-level items in order with their subtrees, built
// before any is put into the view.
QList<QTreeWidgetItem*> BuildItems(const TMenuFile& menu_file) {
  QList<QTreeWidgetItem*> top_level;
  QQueue<std::pair<const TMenuEntry*, QTreeWidgetItem*>> pending;
  for (const TMenuEntry* entry : menu_file.TopLevel()) pending.enqueue({entry, nullptr});
  // Breadth first: siblings keep their order without recursion.
  while (!pending.isEmpty()) {
    const auto [entry, parent] = pending.dequeue();
    auto* item = new QTreeWidgetItem(QStringList{toolkit::FromCodes(entry->Label)});
    item->setData(0, kRecordRole, static_cast<qulonglong>(entry->Record));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A 16-character name read from a file cannot be edited.
    if (entry->Label.size() <= kMaxNameLength) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    if (parent) {
      parent->addChild(item);
    } else {
      top_level.append(item);
    }
    for (const TMenuEntry* child : entry->Children) pending.enqueue({child, item});
  }
  return top_level;
}

}  // namespace

TForm9::TForm9() : TForm(QStringLiteral("Form9"), QStringLiteral("Menu Editor(mma_ucp)")) {
  SetOuterSize(232, 534);
  SetTitleButtons(toolkit::TitleButtons::MinimiseClose);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);

  auto* layout = new QVBoxLayout(Client());
  layout->setContentsMargins(8, 8, 8, 8);
  TreeView1 = new QTreeWidget(Client());
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setColumnCount(1);
  TreeView1->setHeaderHidden(true);
  TreeView1->setIndentation(19);
  TreeView1->setUniformRowHeights(true);
  TreeView1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::SelectedClicked);
  TreeView1->setItemDelegate(new NameDelegate(this));
  layout->addWidget(TreeView1);

  QMenu* file = MenuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  QAction* open = file->addAction(QStringLiteral("Open mma_ucp"));
  open->setObjectName(QStringLiteral("Openmmaucp1"));
  connect(open, &QAction::triggered, this, toolkit::Guarded([this] { Openmmaucp1Click(); }));
  QAction* save = file->addAction(QStringLiteral("Save mma_ucp"));
  save->setObjectName(QStringLiteral("Savemmaucp1"));
  connect(save, &QAction::triggered, this, toolkit::Guarded([this] { Savemmaucp1Click(); }));
  AddAboutCommand();
}

// The tree goes first: an editor still open commits its text as it closes, and needs the
// record table for that.
TForm9::~TForm9() { delete TreeView1; }

void TForm9::FormShow() {
  EmptyTree();
  Openmmaucp1Click();
}

void TForm9::Openmmaucp1Click() {
  EmptyTree();
  const std::optional<QString> path = toolkit::AskOpenPath(kFileName);
  if (!path) return;
  path_ = *path;
  // Read aside first: a refused file leaves the buffer, Length and table of the last one.
  const bool loaded = toolkit::TryFileOperation([&] {
    const std::vector<std::uint8_t> file =
        seemio::ReadWholeFile(path_, menu_file_.Buffer().Capacity());
    if (!menu_file_.Load(file)) {
      throw seemio::FileError(
          QStringLiteral("Could not read %1: it is %2 bytes, too short to hold the %3-byte header")
              .arg(QDir::toNativeSeparators(path_))
              .arg(file.size())
              .arg(kHeaderSize)
              .toStdString());
    }
  });
  if (loaded) FillTree();
}

void TForm9::Savemmaucp1Click() {
  menu_file_.StoreRecords();
  const std::optional<QString> path = toolkit::AskSavePath(kFileName);
  if (!path) return;
  toolkit::TryFileOperation([&] { seemio::SaveWhole(menu_file_.Buffer(), *path); });
}

std::optional<QString> TForm9::TreeView1Edited(std::size_t row, const QString& text) {
  if (!menu_file_.RenameRecord(row, toolkit::ToCodes(text))) {
    // Shown after the editor has closed: a box opened while it is still open would take its
    // focus and commit it a second time.
    QTimer::singleShot(0, this, toolkit::Guarded([] {
                         toolkit::CurrentDialogs().ShowMessage(QStringLiteral("Error"),
                                                               QStringLiteral("Max Length is 15"),
                                                               toolkit::MessageIcon::None);
                       }));
    return std::nullopt;
  }
  return toolkit::FromCodes(menu_file_.Records().at(row).Name());
}

void TForm9::EmptyTree() {
  TreeView1->clear();
  menu_file_.ClearTree();
}

void TForm9::FillTree() { TreeView1->addTopLevelItems(BuildItems(menu_file_)); }

}  // namespace menu
