#include "editors/menu_window.h"

#include <QDir>
#include <QLineEdit>
#include <QQueue>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "formats/kinds.h"
#include "render/stand_ins.h"
#include "toolkit/binder.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/latin1.h"
#include "toolkit/stand_in_delegate.h"

namespace menu {
namespace {

constexpr int kRecordRole = Qt::UserRole;

// The in-place editor of a label: typed text is checked by the window before it reaches the
// label or the record, so a refused name never shows. Labels show their control codes as
// stand-ins, which the editor starts from and an edit writes back as the codes.
class NameDelegate : public toolkit::StandInDelegate {
 public:
  explicit NameDelegate(MenuEditor* form) : toolkit::StandInDelegate(form), form_(form) {}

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
      if (const std::optional<QString> label = form_->EntryRenamed(row, text)) {
        model->setData(index, *label, Qt::EditRole);
      }
    });
  }

 private:
  MenuEditor* form_;
};

// The tree of entries, as tall as the rows it shows and a little more, so that the window
// opens at the size of the menu it holds (up to the screen) rather than at a fixed height.
class EntryTree : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

  QSize sizeHint() const override {
    // The rows in view (top-level entries and those of open branches) and two spare, at least
    // eight: an empty tree, or one of a single entry, still reads as a list.
    constexpr int kSpareRows = 2;
    constexpr int kLeastRows = 8;
    const int rows = std::max(kLeastRows, RowsInView(invisibleRootItem()) + kSpareRows);
    const int row = topLevelItemCount() > 0 ? std::max(1, sizeHintForRow(0))
                                            : fontMetrics().height() + 2 * frameWidth();
    const int frame = 2 * frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int labels = topLevelItemCount() > 0 ? sizeHintForColumn(0) : 0;
    return QSize(std::max(QTreeWidget::sizeHint().width(), labels + frame + bar),
                 rows * row + frame);
  }

 private:
  int RowsInView(QTreeWidgetItem* parent) const {
    int rows = 0;
    for (int i = 0; i < parent->childCount(); ++i) {
      QTreeWidgetItem* item = parent->child(i);
      if (item->isHidden()) continue;
      ++rows;
      if (item->isExpanded()) rows += RowsInView(item);
    }
    return rows;
  }
};

// The tree items of the model's entries, top-level items in order with their subtrees, built
// before any is put into the view; `items` gets each item at its record's row.
QList<QTreeWidgetItem*> BuildItems(const TMenuFile& menu_file,
                                   std::vector<QTreeWidgetItem*>& items) {
  QList<QTreeWidgetItem*> top_level;
  items.assign(menu_file.RecordCount(), nullptr);
  QQueue<std::pair<const TMenuEntry*, QTreeWidgetItem*>> pending;
  for (const TMenuEntry* entry : menu_file.TopLevel()) pending.enqueue({entry, nullptr});
  // Breadth first: siblings keep their order without recursion.
  while (!pending.isEmpty()) {
    const auto [entry, parent] = pending.dequeue();
    auto* item = new QTreeWidgetItem(QStringList{toolkit::ShownCodes(entry->Label)});
    item->setData(0, kRecordRole, static_cast<qulonglong>(entry->Record));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A 16-character name read from a file cannot be edited.
    if (entry->Label.size() <= kMaxNameLength) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    if (entry->Record < items.size()) items[entry->Record] = item;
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

MenuEditor::MenuEditor(const toolkit::WindowLinks& links)
    : EditorWindow(QStringLiteral("Form9"), QStringLiteral("Menu Editor(mma_ucp)"),
                   formats::MenuTree()),
      links_(links) {
  SetOuterSize(232, 534);
  SetTitleButtons(toolkit::TitleButtons::MinimiseClose);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
}

void MenuEditor::BuildEditor() {
  auto* layout = new QVBoxLayout(Client());
  layout->setContentsMargins(8, 8, 8, 8);
  tree_ = new EntryTree(Client());
  tree_->setObjectName(QStringLiteral("TreeView1"));
  tree_->setColumnCount(1);
  // Hidden, the header is still what a screen reader names the column by.
  tree_->setHeaderLabel(QStringLiteral("Menu entry"));
  tree_->setHeaderHidden(true);
  tree_->setIndentation(19);
  tree_->setUniformRowHeights(true);
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::SelectedClicked);
  tree_->setItemDelegate(new NameDelegate(this));
  tree_->setAccessibleName(QStringLiteral("Menu entries"));
  layout->addWidget(tree_);

  AddFileMenu(QStringLiteral("&File"),
              {{"Openmmaucp1", QStringLiteral("&Open mma_ucp"), FileCommand::Open},
               {"Savemmaucp1", QStringLiteral("&Save mma_ucp"), FileCommand::Save}});
  AddAboutCommand(links_);

  OnDocument([this](const formats::Document::Notice& notice) {
    if (notice.event == formats::Document::Event::kReplaced) {
      BuildTree();
    } else {
      ShowNames(notice.field);
    }
  });
  BuildTree();
}

// The tree goes first: an editor still open commits its text as it closes, and needs the
// record table for that.
MenuEditor::~MenuEditor() { delete tree_; }

void MenuEditor::FormShow() { OpenFile(); }

// Every open empties the tree once unsaved changes may go, also when the open dialog is then
// cancelled or the file cannot be read.
void MenuEditor::BeforeRead() { EmptyTree(); }

void MenuEditor::BuildTree() {
  EmptyTree();
  if (!Document().HasBaseline()) return;
  menu_file_.Load(Document().Bytes());
  tree_->addTopLevelItems(BuildItems(menu_file_, items_));
  // The window grows to show the entries read, as far as the screen allows.
  tree_->updateGeometry();
  FitToContent();
}

QTreeWidgetItem* MenuEditor::ItemOf(std::size_t record) const {
  return record < items_.size() ? items_[record] : nullptr;
}

void MenuEditor::ShowNames(const formats::Field* field) {
  const auto show = [&](const formats::Field& name) {
    QTreeWidgetItem* item = ItemOf(static_cast<std::size_t>(name.order));
    if (!item) return;
    const QString label =
        toolkit::ShownText(QString::fromStdString(std::get<std::string>(Document().Get(name))));
    if (item->text(0) != label) item->setText(0, label);
  };
  if (field) {
    show(*field);
    return;
  }
  for (const formats::Field& name : Document().Fields()) show(name);
}

bool MenuEditor::FocusField(const seemio::Change& change) {
  const std::optional<formats::Field> field = Document().Find(change.key);
  QTreeWidgetItem* item = field ? ItemOf(static_cast<std::size_t>(field->order)) : nullptr;
  if (!item || !tree_->isVisible()) return false;
  tree_->setCurrentItem(item);
  tree_->scrollToItem(item);
  tree_->setFocus(Qt::OtherFocusReason);
  return true;
}

std::optional<QString> MenuEditor::EntryRenamed(std::size_t row, const QString& text) {
  const formats::Field field = FieldOf(formats::MenuNameKey(row));
  // The same refusals as seemtool's: a name too long, or one the file has no room for.
  std::string refusal = Binding().Set(field, toolkit::TextFromShown(text).toStdString());
  if (!refusal.empty()) {
    refusal[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(refusal[0])));
    const QString reason = QString::fromStdString(refusal);
    // Shown after the editor has closed: a box opened while it is still open would take its
    // focus and commit it a second time.
    QTimer::singleShot(0, this, toolkit::Guarded([reason] {
                         toolkit::CurrentDialogs().ShowMessage(QStringLiteral("Error"), reason,
                                                               toolkit::MessageIcon::None);
                       }));
    return std::nullopt;
  }
  return toolkit::ShownText(QString::fromStdString(std::get<std::string>(Document().Get(field))));
}

void MenuEditor::EmptyTree() {
  items_.clear();
  tree_->clear();
  menu_file_.ClearTree();
}

}  // namespace menu
