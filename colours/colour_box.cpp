/*
 * Fills a combo box with a custom entry followed by the standard colours, each entry carrying its
 * colour as item data. Selected reads that data from the current entry. SetSelected looks for an
 * equal standard colour and otherwise repaints the custom entry. A user's choice arrives through
 * the activated signal in Chosen, which keeps shown_ up to date so that a cancelled dialog can go
 * back to it.
 */
#include "colours/colour_box.h"

#include <QPainter>
#include <QPixmap>

#include <iterator>

#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"

namespace colours {
namespace {

constexpr int kCustomIndex = 0;

struct StandardColour {
  const char* name;
  QRgb rgb;
};

constexpr StandardColour kStandardColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
};

// Drops the alpha, which QColor's equality also compares; a half-transparent red would otherwise
// not match the Red entry.
QColor Opaque(const QColor& colour) { return QColor(colour.red(), colour.green(), colour.blue()); }

QIcon Swatch(const QColor& colour, const QSize& size) {
  QPixmap pixmap(size);
  pixmap.fill(colour);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  // A one-pixel outline reaches one pixel past the given width and height, so a 12-pixel icon
  // needs 11.
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  return QIcon(pixmap);
}

}  // namespace

ColourBox::ColourBox(QWidget* parent) : QComboBox(parent) {
  setIconSize(QSize(12, 12));
  setMaxVisibleItems(static_cast<int>(std::size(kStandardColours)) + 1);
  addItem(Swatch(Qt::black, iconSize()), QStringLiteral("Custom..."), QColor(Qt::black));
  for (const StandardColour& standard : kStandardColours) {
    // fromRgb ignores the alpha bits, which are zero in the table, and gives an opaque colour.
    const QColor colour = QColor::fromRgb(standard.rgb);
    addItem(Swatch(colour, iconSize()), QString::fromUtf8(standard.name), colour);
  }
  SetSelected(Qt::black);
  // Choosing "Custom..." again opens the dialog again; currentIndexChanged would not fire.
  connect(this, &QComboBox::activated, this,
          toolkit::Guarded([this](int index) { Chosen(index); }));
}

QColor ColourBox::Selected() const { return currentData().value<QColor>(); }

void ColourBox::SetSelected(const QColor& colour) {
  shown_ = Opaque(colour);
  for (int i = kCustomIndex + 1; i < count(); ++i) {
    if (itemData(i).value<QColor>() == shown_) {
      // Setting the index from code does not emit activated, so no dialog opens.
      setCurrentIndex(i);
      return;
    }
  }
  SetCustom(shown_);
  setCurrentIndex(kCustomIndex);
}

void ColourBox::Chosen(int index) {
  if (index != kCustomIndex) {
    shown_ = itemData(index).value<QColor>();
    return;
  }
  // The dialog starts from the colour shown before; cancelling it shows that colour again.
  const std::optional<QColor> chosen = toolkit::CurrentDialogs().AskColour(shown_);
  SetSelected(chosen ? *chosen : shown_);
}

void ColourBox::SetCustom(const QColor& colour) {
  setItemData(kCustomIndex, colour);
  setItemIcon(kCustomIndex, Swatch(colour, iconSize()));
}

}  // namespace colours
