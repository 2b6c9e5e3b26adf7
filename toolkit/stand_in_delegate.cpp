#include "toolkit/stand_in_delegate.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTextCharFormat>

#include "render/stand_ins.h"

namespace toolkit {

void StandInDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  if (StandIns(item.text).isEmpty()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QString text = item.text;
  item.text.clear();
  const QWidget* view = option.widget;
  QStyle* style = view ? view->style() : QApplication::style();
  // Background, selection, focus and icon as the style draws them; the text on top.
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);
  const QRect text_rect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
  const bool selected = item.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (item.state & QStyle::State_Active) ? QPalette::Active
                                                                           : QPalette::Inactive;
  painter->save();
  painter->setFont(item.font);
  painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  const QColor under = item.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
  // The style's own margin between the text and its cell.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  int flags = static_cast<int>(item.displayAlignment);
  if (item.features & QStyleOptionViewItem::WrapText) flags |= Qt::TextWordWrap;
  DrawShownText(*painter, text_rect.adjusted(margin, 0, -margin, 0), flags, text,
                StandInColour(under));
  painter->restore();
}

namespace {

// A line edit draws its text through a text layout that takes formats only as an input method
// gives them: an event with no text to insert carries them, each range counted from the cursor.
void ApplyStandInFormats(QLineEdit* edit) {
  QTextCharFormat format;
  format.setForeground(StandInColour(edit->palette().color(QPalette::Base)));
  format.setUnderlineStyle(QTextCharFormat::DotLine);
  QList<QInputMethodEvent::Attribute> attributes;
  const int cursor = edit->cursorPosition();
  for (const auto& [start, length] : StandIns(edit->text())) {
    attributes.append(QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat,
                                                   static_cast<int>(start) - cursor,
                                                   static_cast<int>(length), format));
  }
  QInputMethodEvent event(QString(), attributes);
  // A read-only field ignores input methods: it takes the formats while it is briefly not.
  const bool read_only = edit->isReadOnly();
  if (read_only) edit->setReadOnly(false);
  QCoreApplication::sendEvent(edit, &event);
  if (read_only) edit->setReadOnly(true);
}

constexpr char kMarked[] = "ferrowynStandInsMarked";

}  // namespace

void MarkStandIns(QLineEdit* edit) {
  if (edit->property(kMarked).toBool()) return;  // the validator and the binder both ask
  edit->setProperty(kMarked, true);
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { ApplyStandInFormats(edit); });
  ApplyStandInFormats(edit);
}

}  // namespace toolkit
