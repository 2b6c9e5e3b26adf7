#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

class QPainter;
class QPalette;
class QRectF;

namespace toolkit {

// Names read from a file may hold characters that show as nothing or as an empty box: control
// codes, invisible format characters, characters no font draws. The windows show each of them
// as a visible stand-in, the escape seemtool prints: "\x1B" for a code up to FF, "\u200B" for
// any other. A backslash that would read as such an escape is shown as "\x5C", so that every
// shown text reads back to exactly the text it shows.

// True when `c` shows as nothing or as an empty box in `font` (the application's when none
// is given), fallback fonts included.
bool NeedsStandIn(char32_t c, const QFont& font = {});
// The text as a window shows it.
QString ShownText(QStringView text, const QFont& font = {});
// The text a shown text stands for: each escape gives back its character, so a name the user
// edited writes the control codes it still shows, never the escape's letters.
QString TextFromShown(QStringView shown);
// Where the stand-ins lie in a shown text: start and length of each.
QList<std::pair<qsizetype, qsizetype>> StandIns(QStringView shown);

// The colour stand-ins are drawn in on `background`, apart from any text colour.
QColor StandInColour(const QColor& background);

// Draws a shown text in `rect`, aligned by `flags` (on one line unless they hold
// Qt::TextWordWrap), in the painter's pen and font, with its stand-ins in `stand_in`; clipped to
// `rect`.
void DrawShownText(QPainter& painter, const QRectF& rect, int flags, const QString& shown,
                   const QColor& stand_in);

}  // namespace toolkit
