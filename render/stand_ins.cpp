/*
 * Rewrites text so that characters which would not be visible appear as escapes, reads such text
 * back, and paints it with the escapes in a colour of their own. ShownText writes the escapes
 * through seemio, while TextFromShown and StandIns find them again through EscapeAt. ShownText
 * asks the same EscapeAt which backslashes need hiding, and that shared test is what keeps the
 * round trip exact. A change to the escape syntax must therefore reach both the writing and the
 * reading side.
 */
#include "render/stand_ins.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <optional>

#include "seemio/codes.h"
#include "seemio/hex_digit.h"

namespace toolkit {
namespace {

// The range test comes before the narrowing cast: U+0141 cut to eight bits would be 0x41 and pass
// for the digit A.
int HexValue(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x80 ? seemio::HexDigit(static_cast<char>(u)) : -1;
}

// The escape that starts at `at` in `text` ("\x1B", "\u200B"): its length and the unit it
// stands for; none where `at` does not start one.
std::optional<std::pair<qsizetype, char16_t>> EscapeAt(QStringView text, qsizetype at) {
  if (at + 1 >= text.size() || text[at] != QLatin1Char('\\')) return std::nullopt;
  int digits = 0;
  if (text[at + 1] == QLatin1Char('x')) digits = 2;
  if (text[at + 1] == QLatin1Char('u')) digits = 4;
  if (digits == 0 || at + 2 + digits > text.size()) return std::nullopt;
  char16_t value = 0;
  for (int i = 0; i < digits; ++i) {
    const int digit = HexValue(text[at + 2 + i]);
    if (digit < 0) return std::nullopt;
    value = static_cast<char16_t>(value * 16 + digit);
  }
  return std::pair<qsizetype, char16_t>{2 + digits, value};
}

QString Escape(char16_t unit) { return QString::fromStdString(seemio::EscapedCharacter(unit)); }

// Whether any font on the system draws `c`: laid out, a character no font has takes the
// primary font's empty box, glyph 0.
bool Drawable(char32_t c, const QFont& font) {
  // The font's key and the character: the answer does not change while the program runs.
  static QHash<QString, QHash<char32_t, bool>> known;
  // The table is shared by all calls and has no lock, so calls must not overlap on two threads.
  QHash<char32_t, bool>& of_font = known[font.key()];
  if (const auto found = of_font.constFind(c); found != of_font.constEnd()) return *found;
  QTextLayout layout(QString::fromUcs4(&c, 1), font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  bool drawn = true;
  // Only a glyph 0 turns the answer to false; a character laid out without any glyph counts as
  // drawn.
  for (const QGlyphRun& run : layout.glyphRuns()) {
    for (const quint32 glyph : run.glyphIndexes()) drawn = drawn && glyph != 0;
  }
  of_font.insert(c, drawn);
  return drawn;
}

}  // namespace

bool NeedsStandIn(char32_t c, const QFont& font) {
  if (seemio::IsControlCharacter(c)) return true;
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      break;
  }
  // Laying out text needs the application's fonts, so without a QGuiApplication the category alone
  // decides. ASCII skips the costly layout.
  if (c < 0x80 || !QGuiApplication::instance()) return false;
  return !Drawable(c, font == QFont() ? QGuiApplication::font() : font);
}

QString ShownText(QStringView text, const QFont& font) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar unit = text[i];
    if (unit == QLatin1Char('\\')) {
      // Only a backslash that would read as an escape is replaced. The four characters \x41 become
      // \x5Cx41, which reads back as a backslash and then x41, while the backslash in \temp stays
      // as it is.
      shown += EscapeAt(text, i) ? QStringLiteral("\\x5C") : QStringLiteral("\\");
      continue;
    }
    if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      const char32_t c = QChar::surrogateToUcs4(unit, text[i + 1]);
      if (NeedsStandIn(c, font)) {
        shown += Escape(unit.unicode()) + Escape(text[i + 1].unicode());
      } else {
        shown += unit;
        shown += text[i + 1];
      }
      ++i;
      continue;
    }
    shown += NeedsStandIn(unit.unicode(), font) ? Escape(unit.unicode()) : QString(unit);
  }
  return shown;
}

// One pass from left to right, and what an escape gives back is not scanned again. So \x5Cx41
// yields the four characters \x41 and not the letter A.
QString TextFromShown(QStringView shown) {
  QString text;
  text.reserve(shown.size());
  for (qsizetype i = 0; i < shown.size();) {
    if (const auto escape = EscapeAt(shown, i)) {
      text += QChar(escape->second);
      i += escape->first;
    } else {
      text += shown[i++];
    }
  }
  return text;
}

QList<std::pair<qsizetype, qsizetype>> StandIns(QStringView shown) {
  QList<std::pair<qsizetype, qsizetype>> found;
  for (qsizetype i = 0; i < shown.size();) {
    if (const auto escape = EscapeAt(shown, i)) {
      // Positions count UTF-16 units of the shown text, the unit in which DrawShownText sets its
      // format ranges.
      found.append({i, escape->first});
      i += escape->first;
    } else {
      ++i;
    }
  }
  return found;
}

QColor StandInColour(const QColor& background) {
  // Magenta is no text colour of a usual palette; dark on light, light on dark.
  return background.lightness() > 127 ? QColor(0xA8, 0x16, 0x8C) : QColor(0xFF, 0x8A, 0xE6);
}

void DrawShownText(QPainter& painter, const QRectF& rect, int flags, const QString& shown,
                   const QColor& stand_in) {
  const auto stand_ins = StandIns(shown);
  painter.save();
  // Intersecting keeps whatever clip the caller has already set.
  painter.setClipRect(rect, Qt::IntersectClip);
  if (stand_ins.isEmpty()) {
    painter.drawText(rect, flags, shown);
    painter.restore();
    return;
  }
  // The layout takes the painter's device so that its font metrics match the surface it is drawn
  // on.
  QTextLayout layout(shown, painter.font(), painter.device());
  QList<QTextLayout::FormatRange> formats;
  for (const auto& [start, length] : stand_ins) {
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(start);
    range.length = static_cast<int>(length);
    range.format.setForeground(stand_in);
    formats.append(range);
  }
  layout.setFormats(formats);
  QTextOption option;
  option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                : QTextOption::NoWrap);
  layout.setTextOption(option);
  // Each line aligned on its own; the lines together aligned in the rectangle.
  qreal height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(rect.width());
    qreal x = 0;
    // The spare width is negative when a line is wider than the rectangle. In a width of 100, a
    // centred line of 60 starts at 20 and one of 120 starts at -10, so the clip cuts 10 from each
    // side.
    const qreal spare_width = rect.width() - line.naturalTextWidth();
    if (flags & Qt::AlignRight) x = spare_width;
    if (flags & Qt::AlignHCenter) x = spare_width / 2;
    line.setPosition(QPointF(x, height));
    height += line.height();
  }
  layout.endLayout();
  QPointF at = rect.topLeft();
  // Known only now that every line has added its height. With neither flag set, the block stays at
  // the top.
  const qreal spare_height = rect.height() - height;
  if (flags & Qt::AlignBottom) at.ry() += spare_height;
  if (flags & Qt::AlignVCenter) at.ry() += spare_height / 2;
  layout.draw(&painter, at);
  painter.restore();
}

}  // namespace toolkit
