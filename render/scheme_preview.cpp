#include "render/scheme_preview.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/stand_ins.h"

namespace colours {
namespace {

using V = PreviewView;

// What a part of a view draws. Kinds that name no entry draw fixed colours: the wallpaper,
// the clock face, a photo, the icons' pictures. They are not part of the scheme.
enum class Kind {
  Fill,          // entry fills the rect
  Bands,         // entry at the top row, entry2 at the bottom row, steps between
  Frame,         // a one-pixel outline of the rect in entry
  Text,          // text in entry
  BorderedText,  // white text with a one-pixel border in entry
  HLines,        // one-pixel lines every `step` pixels down the rect
  VLines,        // the same across it
  Hands,         // hour and minute hands on the clock face in the rect
  Days,          // day numbers of a month, 7 by 5 cells
  Weekdays,      // their initials over 7 columns
  Keys,          // calculator keys, 4 by 4: entry behind, entry2 for their text
  Face,
  Picture,
  Wallpaper,
  Icon,
};

enum class Align { Left, Centre, Right };

struct Part {
  V view;
  Kind kind;
  int entry;   // entry number 1 to 49, as the captions count; 0 for fixed colours
  int entry2;  // the second entry of Bands and Keys
  QRect rect;
  int step = 0;
  const char* text = nullptr;  // nullptr on BorderedText shows the style name
  Align align = Align::Left;
};

// Every view's geometry, in logical pixels of the 176 x 220 screen. Title bar and soft-key
// bar are the same on every view but the home screen, so their places are named once here.
const std::vector<Part>& Parts() {
  static const std::vector<Part> parts = [] {
    const QRect title(0, 0, 176, 18);
    const QRect title_text(4, 0, 168, 18);
    const QRect body(0, 18, 176, 181);
    const QRect line_above_keys(0, 199, 176, 1);
    const QRect key_bar(0, 200, 176, 20);
    const QRect left_key(0, 200, 64, 20);
    const QRect left_key_text(4, 200, 56, 20);
    const QRect right_key_text(112, 200, 60, 20);
    // Scroll bar: its track, the block, and the lines down either side of the block.
    const int bar_x = 168, bar_w = 8;

    std::vector<Part> p;
    auto fill = [&](V v, int e, QRect r) { p.push_back({v, Kind::Fill, e, 0, r}); };
    auto bands = [&](V v, int upper, int lower, QRect r) {
      p.push_back({v, Kind::Bands, upper, lower, r});
    };
    auto text = [&](V v, int e, QRect r, const char* t, Align a = Align::Left) {
      p.push_back({v, Kind::Text, e, 0, r, 0, t, a});
    };
    auto fixed = [&](V v, Kind k, QRect r) { p.push_back({v, k, 0, 0, r}); };
    // Submenus and input screens carry the second title bar and its text colour.
    auto sub_title = [&](V v, const char* t) {
      bands(v, 22, 23, title);
      text(v, 12, title_text, t, Align::Centre);
    };
    auto soft_keys = [&](V v, const char* left, const char* right) {
      fill(v, 15, line_above_keys);
      bands(v, 16, 17, key_bar);
      text(v, 9, left_key_text, left);
      text(v, 9, right_key_text, right, Align::Right);
    };
    auto scroll_bar = [&](V v, int block_y, int block_h) {
      fill(v, 43, QRect(bar_x, body.y(), bar_w, body.height()));
      bands(v, 48, 44, QRect(bar_x, block_y, bar_w, block_h));
      fill(v, 41, QRect(bar_x, block_y, 1, block_h));
      fill(v, 42, QRect(bar_x + bar_w - 1, block_y, 1, block_h));
    };

    // Home: the idle screen, with the clock and the style name over the wallpaper.
    fixed(V::Home, Kind::Wallpaper, QRect(0, 0, 176, 199));
    fixed(V::Home, Kind::Face, QRect(58, 24, 60, 60));
    p.push_back({V::Home, Kind::Hands, 7, 0, QRect(58, 24, 60, 60)});
    p.push_back(
        {V::Home, Kind::BorderedText, 8, 0, QRect(0, 96, 176, 20), 0, nullptr, Align::Centre});
    p.push_back({V::Home, Kind::BorderedText, 8, 0, QRect(0, 120, 176, 18), 0, "Thu 15 May",
                 Align::Centre});
    soft_keys(V::Home, "Menu", "Contacts");

    // Main menu: icons in their frames, the chosen one on the selection bar; the left soft
    // key is held down.
    fill(V::Menu, 2, body);
    bands(V::Menu, 20, 21, title);
    text(V::Menu, 11, title_text, "Messages", Align::Centre);
    bands(V::Menu, 13, 14, QRect(62, 78, 52, 50));
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        const QRect cell(4 + 58 * column, 22 + 56 * row, 52, 50);
        p.push_back({V::Menu, Kind::Frame, 37, 0, cell.adjusted(6, 6, -6, -6)});
        fixed(V::Menu, Kind::Icon, cell.adjusted(10, 10, -10, -10));
      }
    }
    soft_keys(V::Menu, "Select", "Back");
    bands(V::Menu, 18, 19, left_key);
    text(V::Menu, 10, left_key_text, "Select");

    // A file list in a submenu frame: the selected file, size bars with their right line,
    // a scroll bar.
    fill(V::List, 2, body);
    sub_title(V::List, "My files");
    p.push_back({V::List, Kind::Frame, 40, 0, QRect(2, 20, 164, 177)});
    bands(V::List, 13, 14, QRect(4, 46, 160, 24));
    const char* files[] = {"Notes.txt", "Photo.jpg", "Ring.mid", "Song.mp3",
                           "Clip.3gp",  "Map.png",   "Memo.amr"};
    const int sizes[] = {20, 44, 12, 36, 28, 16, 8};
    for (int i = 0; i < 7; ++i) {
      const int y = 22 + 24 * i;
      text(V::List, i == 1 ? 4 : 3, QRect(8, y, 96, 24), files[i]);
      fill(V::List, 3, QRect(110, y + 9, sizes[i], 6));
      fill(V::List, 24, QRect(110 + sizes[i], y + 7, 2, 10));
    }
    scroll_bar(V::List, 40, 50);
    soft_keys(V::List, "Open", "Back");

    // Text input: the field being typed in, with the cursor, and one below it; the iTap
    // line offers words.
    fill(V::Input, 2, body);
    sub_title(V::Input, "New contact");
    const struct {
      const char* label;
      const char* value;
      int underline;
    } fields[] = {{"Name:", "Anna", 30}, {"Number:", "0123 456", 29}};
    for (int i = 0; i < 2; ++i) {
      const int y = 22 + 52 * i;
      text(V::Input, 3, QRect(6, y, 164, 16), fields[i].label);
      fill(V::Input, 27, QRect(6, y + 18, 164, 22));
      fill(V::Input, 38, QRect(6, y + 18, 164, 1));
      fill(V::Input, 39, QRect(6, y + 39, 164, 1));
      fill(V::Input, fields[i].underline, QRect(6, y + 42, 164, 2));
      text(V::Input, 3, QRect(10, y + 18, 120, 22), fields[i].value);
    }
    fill(V::Input, 31, QRect(38, 43, 2, 16));
    fill(V::Input, 25, QRect(0, 178, 176, 21));
    text(V::Input, 3, QRect(4, 178, 168, 21), "anna  anne  anns");
    soft_keys(V::Input, "Save", "Clear");

    // Calendar: weekday row and week column in the main colour, grid lines, today's cell
    // and today's entry.
    fill(V::Calendar, 2, body);
    sub_title(V::Calendar, "May");
    fill(V::Calendar, 34, QRect(0, 20, 176, 14));
    fill(V::Calendar, 34, QRect(0, 34, 20, 130));
    p.push_back({V::Calendar, Kind::Weekdays, 3, 0, QRect(21, 20, 154, 14)});
    p.push_back({V::Calendar, Kind::Days, 3, 0, QRect(21, 34, 154, 130)});
    fill(V::Calendar, 35, QRect(87, 86, 22, 26));  // the 15th, a Thursday
    text(V::Calendar, 6, QRect(87, 86, 22, 26), "15", Align::Centre);
    p.push_back({V::Calendar, Kind::HLines, 32, 0, QRect(0, 34, 176, 131), 26});
    p.push_back({V::Calendar, Kind::VLines, 33, 0, QRect(20, 20, 155, 145), 22});
    fill(V::Calendar, 35, QRect(2, 168, 172, 29));
    text(V::Calendar, 6, QRect(6, 168, 164, 29), "10:00 Dentist");
    soft_keys(V::Calendar, "Open", "Back");

    // Calculator: the sum, its solution line, the keys with "=" held down.
    fill(V::Calculator, 26, body);
    sub_title(V::Calculator, "Calculator");
    text(V::Calculator, 3, QRect(8, 22, 160, 16), "1234", Align::Right);
    text(V::Calculator, 3, QRect(8, 38, 160, 16), "+ 56", Align::Right);
    fill(V::Calculator, 36, QRect(8, 56, 160, 2));
    text(V::Calculator, 3, QRect(8, 60, 160, 16), "1290", Align::Right);
    p.push_back({V::Calculator, Kind::Keys, 49, 3, QRect(8, 84, 160, 108), 4});
    bands(V::Calculator, 18, 19, QRect(90, 168, 37, 24));
    text(V::Calculator, 10, QRect(90, 168, 37, 24), "=", Align::Centre);
    soft_keys(V::Calculator, "Clear", "Back");

    // Multimedia: a picture, its description on the info area, the player bar with the
    // block that moves while a video plays.
    sub_title(V::Media, "Pictures");
    fixed(V::Media, Kind::Picture, QRect(0, 18, 176, 110));
    fill(V::Media, 28, QRect(0, 128, 176, 40));
    text(V::Media, 5, QRect(4, 128, 168, 20), "Sunset.jpg");
    text(V::Media, 5, QRect(4, 148, 168, 20), "640 x 480, 52 kB");
    bands(V::Media, 46, 47, QRect(0, 168, 176, 31));
    fill(V::Media, 45, QRect(70, 176, 20, 14));
    soft_keys(V::Media, "Play", "Back");

    // A message being read, long enough to scroll.
    fill(V::Message, 1, body);
    sub_title(V::Message, "Anna");
    const char* lines[] = {"Hi! Are we still on",
                           "for Friday? The new",
                           "colours look great",
                           "on your phone. See",
                           "you at eight, and",
                           "bring the charger!",
                           "Anna",
                           "Sent 15 May, 10:42"};
    for (int i = 0; i < 8; ++i) text(V::Message, 3, QRect(4, 22 + 18 * i, 160, 18), lines[i]);
    scroll_bar(V::Message, 18, 64);
    soft_keys(V::Message, "Reply", "Back");
    return p;
  }();
  return parts;
}

QColor ColourOf(const ColorScheme& scheme, int number) {
  const ColorEntry& entry = scheme.Entries.at(static_cast<std::size_t>(number - 1));
  return QColor(entry.Red, entry.Green, entry.Blue);
}

int Flags(Align align) {
  switch (align) {
    case Align::Centre:
      return Qt::AlignCenter;
    case Align::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// The platform's general font, as its other programs draw text; where the platform names a
// family it does not have, the sans-serif face the font database picks. Aliased, as the
// handset draws it; so every pixel of a text is exactly its colour.
QFont ScreenFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (!QFontDatabase::hasFamily(font.family())) {
    font = QFont();
    font.setStyleHint(QFont::SansSerif);
  }
  font.setPixelSize(10);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QRect KeyRect(const QRect& keys, int gap, int column, int row) {
  const int w = (keys.width() - 3 * gap) / 4, h = (keys.height() - 3 * gap) / 4;
  return QRect(keys.x() + column * (w + gap), keys.y() + row * (h + gap), w, h);
}

QRect DayRect(const QRect& days, int index) {
  const int w = days.width() / 7, h = days.height() / 5;
  return QRect(days.x() + (index % 7) * w, days.y() + (index / 7) * h, w, h);
}

constexpr int kFirstWeekday = 3;  // May begins on a Thursday
constexpr const char* kKeyTexts[] = {"7", "8", "9", "/", "4", "5", "6", "*",
                                     "1", "2", "3", "-", "0", ".", "=", "+"};

void PaintPart(QPainter& painter, const ColorScheme& scheme, const Part& part) {
  const QRect& r = part.rect;
  switch (part.kind) {
    case Kind::Fill:
      painter.fillRect(r, ColourOf(scheme, part.entry));
      break;
    case Kind::Bands: {
      // Row by row, so that the first and last rows are exactly the two colours.
      const QColor upper = ColourOf(scheme, part.entry), lower = ColourOf(scheme, part.entry2);
      for (int i = 0; i < r.height(); ++i) {
        const double t = r.height() > 1 ? double(i) / (r.height() - 1) : 0.0;
        const auto mix = [t](int a, int b) {
          return static_cast<int>(std::lround(a + t * (b - a)));
        };
        painter.fillRect(QRect(r.x(), r.y() + i, r.width(), 1),
                         QColor(mix(upper.red(), lower.red()), mix(upper.green(), lower.green()),
                                mix(upper.blue(), lower.blue())));
      }
      break;
    }
    case Kind::Frame: {
      const QColor colour = ColourOf(scheme, part.entry);
      painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
      painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
      painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
      painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
      break;
    }
    case Kind::Text:
      painter.setPen(ColourOf(scheme, part.entry));
      painter.drawText(r, Flags(part.align), QString::fromLatin1(part.text));
      break;
    case Kind::BorderedText: {
      // A name read from a file may hold control codes: they show as stand-ins, as in the
      // window's fields.
      const QString text =
          part.text ? QString::fromLatin1(part.text)
                    : toolkit::ShownText(QString::fromStdString(scheme.StyleName), painter.font());
      const QColor border = ColourOf(scheme, part.entry);
      painter.setPen(border);
      for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
        toolkit::DrawShownText(painter, r.translated(offset), Flags(part.align), text, border);
      }
      painter.setPen(QColor(0xFF, 0xFF, 0xFF));
      toolkit::DrawShownText(painter, r, Flags(part.align), text, toolkit::StandInColour(border));
      break;
    }
    case Kind::HLines:
      for (int y = r.top(); y <= r.bottom(); y += part.step) {
        painter.fillRect(QRect(r.left(), y, r.width(), 1), ColourOf(scheme, part.entry));
      }
      break;
    case Kind::VLines:
      for (int x = r.left(); x <= r.right(); x += part.step) {
        painter.fillRect(QRect(x, r.top(), 1, r.height()), ColourOf(scheme, part.entry));
      }
      break;
    case Kind::Hands: {
      // Ten past ten, the hands two pixels wide.
      const QPointF centre = QRectF(r).center();
      const double radius = r.width() / 2.0;
      painter.setPen(QPen(ColourOf(scheme, part.entry), 2, Qt::SolidLine, Qt::FlatCap));
      painter.drawLine(centre, centre + QPointF(-0.45 * radius, -0.26 * radius));
      painter.drawLine(centre, centre + QPointF(0.6 * radius, -0.5 * radius));
      break;
    }
    case Kind::Days:
      painter.setPen(ColourOf(scheme, part.entry));
      for (int day = 1; day <= 31; ++day) {
        painter.drawText(DayRect(r, kFirstWeekday + day - 1), Qt::AlignCenter,
                         QString::number(day));
      }
      break;
    case Kind::Weekdays:
      painter.setPen(ColourOf(scheme, part.entry));
      for (int day = 0; day < 7; ++day) {
        painter.drawText(DayRect(QRect(r.x(), r.y(), r.width(), 5 * r.height()), day),
                         Qt::AlignCenter, QString(QLatin1Char("MTWTFSS"[day])));
      }
      break;
    case Kind::Keys:
      for (int k = 0; k < 16; ++k) {
        const QRect key = KeyRect(r, part.step, k % 4, k / 4);
        painter.fillRect(key, ColourOf(scheme, part.entry));
        painter.setPen(ColourOf(scheme, part.entry2));
        painter.drawText(key, Qt::AlignCenter, QString::fromLatin1(kKeyTexts[k]));
      }
      break;
    case Kind::Face:
      painter.setPen(QColor(0x60, 0x60, 0x60));
      painter.setBrush(QColor(0xF4, 0xF4, 0xF0));
      painter.drawEllipse(r.adjusted(0, 0, -1, -1));
      painter.setBrush(Qt::NoBrush);
      break;
    case Kind::Picture:
      painter.fillRect(r, QColor(0x6C, 0xA8, 0xE0));
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(0xF8, 0xC0, 0x30));
      painter.drawEllipse(QRect(r.x() + r.width() * 3 / 5, r.y() + r.height() / 5, 28, 28));
      painter.setBrush(QColor(0x3C, 0x8C, 0x3C));
      painter.drawPolygon(QPolygon({r.bottomLeft(), QPoint(r.x(), r.y() + r.height() * 3 / 5),
                                    QPoint(r.x() + r.width() / 2, r.y() + r.height() * 2 / 3),
                                    QPoint(r.right(), r.y() + r.height() / 2), r.bottomRight()}));
      painter.setBrush(Qt::NoBrush);
      break;
    case Kind::Wallpaper:
      for (int i = 0; i < r.height(); ++i) {
        const int shade = 40 + 90 * i / r.height();
        painter.fillRect(QRect(r.x(), r.y() + i, r.width(), 1), QColor(shade / 2, shade, 140));
      }
      break;
    case Kind::Icon: {
      static const QColor kIconColours[] = {
          {0xE0, 0x60, 0x40}, {0x40, 0x90, 0xD0}, {0x50, 0xB0, 0x50}, {0xE0, 0xB0, 0x30}};
      const QColor colour = kIconColours[std::abs(r.x() / 7 + r.y() / 5) % 4];
      painter.fillRect(r, colour.darker(130));
      painter.fillRect(r.adjusted(4, 4, -4, -4), colour);
      break;
    }
  }
}

}  // namespace

QString PreviewViewCaption(PreviewView view) {
  switch (view) {
    case V::Home:
      return QStringLiteral("Home screen");
    case V::Menu:
      return QStringLiteral("Main menu");
    case V::List:
      return QStringLiteral("File list");
    case V::Input:
      return QStringLiteral("Text input");
    case V::Calendar:
      return QStringLiteral("Calendar");
    case V::Calculator:
      return QStringLiteral("Calculator");
    case V::Media:
      return QStringLiteral("Multimedia");
    case V::Message:
      return QStringLiteral("Message");
  }
  return {};
}

std::vector<PreviewRegion> PreviewRegions(PreviewView view) {
  std::vector<PreviewRegion> regions;
  auto add = [&](int number, QRect rect, bool edge = false) {
    regions.push_back({static_cast<std::size_t>(number - 1), QRectF(rect), edge});
  };
  for (const Part& part : Parts()) {
    if (part.view != view || part.entry == 0) continue;
    const QRect& r = part.rect;
    switch (part.kind) {
      case Kind::Bands: {
        const int upper = r.height() / 2;
        add(part.entry, QRect(r.x(), r.y(), r.width(), upper));
        add(part.entry2, QRect(r.x(), r.y() + upper, r.width(), r.height() - upper));
        break;
      }
      case Kind::Frame:
        add(part.entry, r, true);
        break;
      case Kind::HLines:
        for (int y = r.top(); y <= r.bottom(); y += part.step) {
          add(part.entry, QRect(r.left(), y, r.width(), 1));
        }
        break;
      case Kind::VLines:
        for (int x = r.left(); x <= r.right(); x += part.step) {
          add(part.entry, QRect(x, r.top(), 1, r.height()));
        }
        break;
      case Kind::Keys:
        for (int k = 0; k < 16; ++k) {
          const QRect key = KeyRect(r, part.step, k % 4, k / 4);
          add(part.entry, key);
          add(part.entry2,
              key.adjusted(key.width() / 3, key.height() / 4, -key.width() / 3, -key.height() / 4));
        }
        break;
      default:
        add(part.entry, r);
        break;
    }
  }
  return regions;
}

std::optional<std::size_t> PreviewEntryAt(PreviewView view, QPointF point) {
  // A thin line is hard to hit exactly: it answers two pixels either side of it.
  constexpr double kReach = 2;
  std::optional<std::size_t> found;
  double smallest = 0;
  for (const PreviewRegion& region : PreviewRegions(view)) {
    const QRectF& r = region.rect;
    QRectF reach = r;
    if (r.width() < 2 * kReach) reach.adjust(-kReach, 0, kReach, 0);
    if (r.height() < 2 * kReach) reach.adjust(0, -kReach, 0, kReach);
    bool hit = reach.contains(point);
    if (region.edge) {
      hit = r.adjusted(-kReach, -kReach, kReach, kReach).contains(point) &&
            !r.adjusted(kReach, kReach, -kReach, -kReach).contains(point);
    }
    const double area =
        region.edge ? 2 * kReach * (r.width() + r.height()) : r.width() * r.height();
    if (hit && (!found || area <= smallest)) {  // of equal ones, the one drawn on top
      found = region.entry;
      smallest = area;
    }
  }
  return found;
}

void PaintPreview(QPainter& painter, const ColorScheme& scheme, PreviewView view) {
  painter.save();
  // Aliased, so that a colour fills its pixels exactly, as on the handset.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(ScreenFont());
  painter.setClipRect(QRect(QPoint(0, 0), kPreviewScreen));
  painter.fillRect(QRect(QPoint(0, 0), kPreviewScreen), Qt::black);
  for (const Part& part : Parts()) {
    if (part.view == view) PaintPart(painter, scheme, part);
  }
  painter.restore();
}

QImage RenderPreview(const ColorScheme& scheme, PreviewView view, double scale) {
  QImage image(kPreviewScreen * scale, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.scale(scale, scale);
  PaintPreview(painter, scheme, view);
  return image;
}

QImage RenderPreviewSheet(const ColorScheme& scheme, double scale) {
  // Screens side by side with a margin and a caption under each.
  constexpr int kMargin = 8, kCaption = 16;
  const int count = static_cast<int>(kPreviewViews.size());
  const QSize sheet(kMargin + count * (kPreviewScreen.width() + kMargin),
                    kMargin + kPreviewScreen.height() + kCaption + kMargin);
  QImage image(sheet * scale, QImage::Format_RGB32);
  image.fill(QColor(0xD8, 0xD8, 0xD8));
  QPainter painter(&image);
  painter.scale(scale, scale);
  for (int i = 0; i < count; ++i) {
    const int x = kMargin + i * (kPreviewScreen.width() + kMargin);
    painter.save();
    painter.translate(x, kMargin);
    PaintPreview(painter, scheme, kPreviewViews[static_cast<std::size_t>(i)]);
    painter.restore();
    QFont font = ScreenFont();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.drawText(QRect(x, kMargin + kPreviewScreen.height(), kPreviewScreen.width(), kCaption),
                     Qt::AlignCenter,
                     PreviewViewCaption(kPreviewViews[static_cast<std::size_t>(i)]));
  }
  return image;
}

}  // namespace colours
