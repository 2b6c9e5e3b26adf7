/*
 * Checks the text form in which characters that cannot be seen or drawn are replaced by visible
 * escapes, and the way back from it. ShownText and TextFromShown are tested as a pair, first on a
 * table of samples and then on nearly every 16-bit unit. The other tests compare the choice of
 * characters with the installed fonts, locate the escapes in a shown text and look for their
 * colour in a drawn image. main creates the QGuiApplication before the tests run, since fonts need
 * it.
 */
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "render/stand_ins.h"

using toolkit::ShownText;
using toolkit::StandIns;
using toolkit::TextFromShown;

namespace {

// Whether any installed font has a glyph for `c`, asked of each family in turn.
bool AnyFontDraws(char32_t c) {
  for (const QString& family : QFontDatabase::families()) {
    if (QFontMetrics(QFont(family)).inFontUcs4(c)) return true;
  }
  return false;
}

}  // namespace

class StandInsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before the test of the same name without `_data`. The column names and types
  // must match the QFETCH lines there.
  void textsShowAsTheirStandIns_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("Caf\u00e9 \"q\" \\")
                           << QStringLiteral("Caf\u00e9 \"q\" \\");
    QTest::newRow("escape sequence")
        << QStringLiteral("Esc\x1b[31mred") << QStringLiteral("Esc\\x1B[31mred");
    QTest::newRow("C0, DEL and C1") << QStringLiteral("Line\nfeed\t\r\u007f\u0085\u009b")
                                    << QStringLiteral("Line\\x0Afeed\\x09\\x0D\\x7F\\x85\\x9B");
    QTest::newRow("soft hyphen and zero width space")
        << QStringLiteral("a\u00adb\u200bc") << QStringLiteral("a\\xADb\\u200Bc");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QStringLiteral("\\uD800");
    QTest::newRow("unassigned") << QString(QChar(0x0378)) << QStringLiteral("\\u0378");
    // A backslash that would read as an escape stands for itself as one.
    QTest::newRow("escape-like text") << QStringLiteral("\\x1B and \\u00e9 and \\x4")
                                      << QStringLiteral("\\x5Cx1B and \\x5Cu00e9 and \\x4");
  }
  // Each row is checked in both directions. In the last row `\x4` stays as it is, because one
  // digit does not make an escape.
  void textsShowAsTheirStandIns() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ShownText(text), shown);
    QCOMPARE(TextFromShown(shown), text);
  }

  // Every unit alone and beside a backslash reads back to itself: nothing is lost or merged.
  void everyTextReadsBackToItself() {
    // The counter is wider than 16 bits so that it can pass 0xFFFF and end the loop. The zero unit
    // is left out.
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
      const QChar unit(static_cast<char16_t>(c));
      // The neighbours let a unit complete an escape by accident: `1` after `\x4` gives `\x41`,
      // and `x` between the backslash and `1B` gives `\x1B`.
      for (const QString& text : {QString(unit), QStringLiteral("\\x4") + unit,
                                  QStringLiteral("\\") + unit + QStringLiteral("1B")}) {
        const QString shown = ShownText(text);
        if (TextFromShown(shown) != text) QFAIL(qPrintable(QString::number(c, 16)));
      }
    }
    // Characters above U+FFFF take two units each, which the loop over single units cannot cover.
    const QString pair = QString::fromUcs4(U"\U0001F600\U000E0001");
    QCOMPARE(TextFromShown(ShownText(pair)), pair);
  }

  // A character shows as itself exactly when a font draws it and it is not invisible.
  void standInExactlyWhereNoFontDraws() {
    for (const char32_t c : {U'\u00e9', U'\u03a9', U'\u20ac', U'\u2400', U'\u241b', U'\u4e2d',
                             U'\uac00', U'\ue000', U'\U0001F600'}) {
      // The expected answer comes from the fonts of the machine at hand, so the test does not
      // depend on a particular set being installed.
      const bool drawn = AnyFontDraws(c);
      QCOMPARE(toolkit::NeedsStandIn(c), !drawn);
      const QString text = QString::fromUcs4(&c, 1);
      QCOMPARE(ShownText(text) == text, drawn);
    }
  }

  void standInsAreFoundForColouring() {
    const QString shown = ShownText(QStringLiteral("a\x1b\\x41\u0090b"));
    QCOMPARE(shown, QStringLiteral("a\\x1B\\x5Cx41\\x90b"));
    // Each pair is a start and a length in the shown text. `\x1B` starts at 1 and `\x5C` at 5, the
    // plain `x41` fills 9 to 11, and `\x90` starts at 12.
    const QList<std::pair<qsizetype, qsizetype>> expected{{1, 4}, {5, 4}, {12, 4}};
    QCOMPARE(StandIns(shown), expected);
  }

  // Drawn, a stand-in takes its own colour and the rest the pen's.
  void standInsAreDrawnInTheirOwnColour() {
    QImage image(200, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    toolkit::DrawShownText(painter, QRectF(0, 0, 200, 30), Qt::AlignLeft | Qt::AlignVCenter,
                           QStringLiteral("ab\\x1B"), QColor(0xA8, 0x16, 0x8C));
    painter.end();
    bool pen = false, stand_in = false;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Smoothed edges have mixed colours that match neither value, so one pixel of each exact
        // colour is enough.
        const QRgb rgb = image.pixel(x, y) & 0xFFFFFF;
        pen = pen || rgb == 0x000000;
        stand_in = stand_in || rgb == 0xA8168C;
      }
    }
    QVERIFY(pen);
    QVERIFY(stand_in);
  }
};

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  StandInsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "stand_ins_test.moc"
