#include "toolkit/colour_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "formats/colour_scheme.h"
#include "formats/standard_colours.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"

namespace toolkit {
namespace {

constexpr int kOpenerIndex = 0;
constexpr int kCustomIndex = 1;  // only while a custom colour is held
// Marks the custom colour entry apart from a standard one of the same text.
constexpr int kCustomRole = Qt::UserRole + 1;

QColor Opaque(const QColor& colour) { return QColor(colour.red(), colour.green(), colour.blue()); }

// Side of the square drawn for a colour, in the middle of the style's icon size.
constexpr int kSwatchSide = 12;

QIcon Swatch(const QColor& colour, const QSize& size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QRect square(0, 0, std::min(kSwatchSide, size.width()), std::min(kSwatchSide, size.height()));
  square.moveCenter(QRect(QPoint(0, 0), size).center());
  QPainter painter(&pixmap);
  painter.fillRect(square, colour);
  painter.setPen(Qt::black);
  painter.drawRect(square.adjusted(0, 0, -1, -1));
  return QIcon(pixmap);
}

// The swatches of the standard colours, in their order: drawn once for all the boxes, which
// share them.
const std::vector<QIcon>& StandardSwatches(const QSize& size) {
  static QSize drawn_size;
  static std::vector<QIcon> swatches;
  if (swatches.empty() || drawn_size != size) {
    swatches.clear();
    for (const colours::StandardColour& standard : colours::kStandardColours) {
      swatches.push_back(Swatch(QColor::fromRgb(standard.rgb), size));
    }
    drawn_size = size;
  }
  return swatches;
}

// A clear square, so that "Custom..." lines up with the names beside their swatches.
QIcon Blank(const QSize& size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  return QIcon(pixmap);
}

QString HexText(const QColor& colour) {
  return QString::fromStdString(colours::HtmlColour({static_cast<std::uint8_t>(colour.red()),
                                                     static_cast<std::uint8_t>(colour.green()),
                                                     static_cast<std::uint8_t>(colour.blue()), 0}));
}

// A combo box as the platform presents one: its label (the row's caption, its buddy) is told
// through the label relation, and the box itself names the colour it shows ("Fuchsia",
// "#6C737A"), as its name and as its value, so that the colour is heard wherever a screen
// reader looks for it. Its one child is the drop-down list, as in Qt's own.
class ColourBoxAccessible : public QAccessibleWidget {
 public:
  explicit ColourBoxAccessible(ColourBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Box()->currentText();
    if (t == QAccessible::Name && Box()->accessibleName().isEmpty()) return Box()->currentText();
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == Box()->view() ? 0 : -1;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      Box()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  ColourBox* Box() const { return static_cast<ColourBox*>(widget()); }
};

QAccessibleInterface* ColourBoxAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(ColourBox::staticMetaObject.className())) return nullptr;
  auto* box = qobject_cast<ColourBox*>(object);
  return box ? new ColourBoxAccessible(box) : nullptr;
}

}  // namespace

ColourBox::ColourBox(QWidget* parent) : QComboBox(parent) {
  static const bool factory_installed = [] {
    QAccessible::installFactory(ColourBoxAccessibleFactory);
    return true;
  }();
  Q_UNUSED(factory_installed);
  // The style's own icon size: setting another one would make each box's drop-down list at
  // once, and a window has 49 boxes. The swatch is drawn smaller inside it.
  setMaxVisibleItems(static_cast<int>(std::size(colours::kStandardColours)) + 2);
  addItem(Blank(iconSize()), QStringLiteral("Custom..."));
  const std::vector<QIcon>& swatches = StandardSwatches(iconSize());
  for (std::size_t i = 0; i < std::size(colours::kStandardColours); ++i) {
    const colours::StandardColour& standard = colours::kStandardColours[i];
    addItem(swatches[i], QString::fromUtf8(standard.name), QColor::fromRgb(standard.rgb));
  }
  SetSelected(Qt::black);
  // Choosing "Custom..." again opens the dialog again; currentIndexChanged would not fire.
  connect(this, &QComboBox::activated, this,
          toolkit::Guarded([this](int index) { Chosen(index); }));
  // The colour is the box's name: a screen reader hears it change, however it changed.
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  });
}

QColor ColourBox::Selected() const { return currentData().value<QColor>(); }

void ColourBox::SetSelected(const QColor& colour) {
  shown_ = Opaque(colour);
  for (int i = kOpenerIndex + 1; i < count(); ++i) {
    if (!itemData(i, kCustomRole).toBool() && itemData(i).value<QColor>() == shown_) {
      // A standard colour set from a file or the dialog ends the custom one shown before.
      DropCustom();
      setCurrentIndex(findData(shown_));
      return;
    }
  }
  SetCustom(shown_);
  setCurrentIndex(kCustomIndex);
}

QSize ColourBox::sizeHint() const { return Widened(QComboBox::sizeHint()); }

QSize ColourBox::minimumSizeHint() const { return Widened(QComboBox::minimumSizeHint()); }

QSize ColourBox::Widened(QSize hint) const {
  // The widest "#RRGGBB" this font draws, with its swatch, measured as the box measures its
  // entries, and half a character more for the overhang of a glyph at either end.
  const QFontMetrics metrics = fontMetrics();
  QChar widest_digit = QLatin1Char('0');
  for (const QChar digit : QStringLiteral("0123456789ABCDEF")) {
    if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widest_digit))
      widest_digit = digit;
  }
  const QString widest = QLatin1Char('#') + QString(6, widest_digit);
  const int text =
      std::max(metrics.boundingRect(widest).width(), metrics.horizontalAdvance(widest)) +
      metrics.averageCharWidth() / 2;
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QSize needed = style()->sizeFromContents(
      QStyle::CT_ComboBox, &option, QSize(text + iconSize().width() + 4, hint.height()), this);
  return QSize(std::max(hint.width(), needed.width()), hint.height());
}

void ColourBox::Chosen(int index) {
  if (index != kOpenerIndex) {
    shown_ = itemData(index).value<QColor>();
    emit ColourChosen();
    return;
  }
  // The dialog starts from the colour shown before; cancelling it shows that colour again.
  const std::optional<QColor> chosen = toolkit::CurrentDialogs().AskColour(shown_);
  SetSelected(chosen ? *chosen : shown_);
  emit ColourChosen();
}

bool ColourBox::HasCustom() const {
  return count() > kCustomIndex && itemData(kCustomIndex, kCustomRole).toBool();
}

void ColourBox::SetCustom(const QColor& colour) {
  if (!HasCustom()) {
    insertItem(kCustomIndex, QString());
    setItemData(kCustomIndex, true, kCustomRole);
  }
  setItemText(kCustomIndex, HexText(colour));
  setItemData(kCustomIndex, colour);
  setItemIcon(kCustomIndex, Swatch(colour, iconSize()));
}

void ColourBox::DropCustom() {
  if (HasCustom()) removeItem(kCustomIndex);
}

}  // namespace toolkit
