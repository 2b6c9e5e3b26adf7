#include <QImage>
#include <QLineEdit>
#include <cstdlib>

#include "render/stand_ins.h"
#include "tests/support/gui_test.h"
#include "toolkit/latin1.h"
#include "toolkit/stand_in_delegate.h"

namespace {

// How many of the field's pixels are drawn in the stand-in colour.
int StandInPixels(QLineEdit& field) {
  const QColor stand_in = toolkit::StandInColour(field.palette().color(QPalette::Base));
  const QImage image = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
  int found = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - stand_in.red()) + std::abs(pixel.green() - stand_in.green()) +
              std::abs(pixel.blue() - stand_in.blue()) <
          24) {
        ++found;
      }
    }
  }
  return found;
}

}  // namespace

class Latin1FieldTest : public QObject {
  Q_OBJECT

 private slots:
  void codesMapBothWaysWithoutLoss() {
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    QCOMPARE(toolkit::ToCodes(toolkit::FromCodes(all)), all);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, toolkit::ToCodes(QStringLiteral("\u20AC")));
  }

  void typingStopsAtTheLimitAndRefusesOtherCharacters() {
    QLineEdit field;
    field.setValidator(new toolkit::Latin1Validator(&field, 3));
    field.show();
    QTest::keyClicks(&field, QStringLiteral("abcd"));
    QCOMPARE(field.text(), QStringLiteral("abc"));
    field.clear();
    field.insert(QStringLiteral("\u00E9\u20AC"));  // a paste with one character beyond 8 bits
    QCOMPARE(field.text(), QString());
    field.insert(QStringLiteral("\u00E9"));
    QCOMPARE(field.text(), QStringLiteral("\u00E9"));
  }

  void longerTextFromAFileIsShownWholeAndCanBeShortened() {
    QLineEdit field;
    field.setValidator(new toolkit::Latin1Validator(&field, 3));
    field.show();
    field.setText(QStringLiteral("abcdef"));
    QCOMPARE(field.text(), QStringLiteral("abcdef"));
    field.end(false);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QStringLiteral("abcde"));
    QTest::keyClicks(&field, QStringLiteral("x"));  // never longer than it is
    QCOMPARE(field.text(), QStringLiteral("abcde"));
    QVERIFY(!field.hasAcceptableInput());
  }

  // A pasted control code shows as its stand-in, which counts as the one code it stands for
  // and gives that code back; an escape of a character without a code is refused as the
  // character itself would be.
  void standInsShowPastedCodesAndCountAsOne() {
    QLineEdit field;
    field.setValidator(new toolkit::Latin1Validator(&field, 4));
    field.show();
    field.insert(
        QStringLiteral("a\\x1B"
                       "b"));
    field.insert(QStringLiteral("\\x90"));
    QCOMPARE(field.text(), QStringLiteral("a\\x1B"
                                          "b\\x90"));
    const std::string codes{'a', '\x1B', 'b', '\x90'};
    QCOMPARE(toolkit::CodesFromShown(field.text()), codes);
    field.clear();
    field.insert(QStringLiteral("a\u001B\u007F"));
    QCOMPARE(field.text(), QStringLiteral("a\\x1B\\x7F"));
    QCOMPARE(field.cursorPosition(), field.text().size());
    QTest::keyClicks(&field, QStringLiteral("bc"));  // the fourth code fits, the fifth not
    QCOMPARE(field.text(), QStringLiteral("a\\x1B\\x7F"
                                          "b"));
    QLineEdit unlimited;
    unlimited.setValidator(new toolkit::Latin1Validator(&unlimited));
    QTest::keyClicks(&unlimited, QStringLiteral("\\u20AC"));  // the euro sign has no 8-bit code
    QCOMPARE(unlimited.text(), QStringLiteral("\\u20A"));
    const std::string escape_like{'\\', 'x', '1', 'B', ' ', '\\'};
    QCOMPARE(toolkit::ShownCodes(escape_like), QStringLiteral("\\x5Cx1B \\"));
  }

  // A stand-in in a field is drawn in the stand-in colour, as the tree and the lists draw it,
  // however the text got there; the same letters typed are drawn as text. The marks follow the
  // text as it changes.
  void standInsAreDrawnApartFromTypedLetters() {
    QLineEdit field;
    field.setValidator(new toolkit::Latin1Validator(&field));
    field.resize(320, field.sizeHint().height());
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    struct Case {
      const char* what;
      QString text;
      bool marked;
    };
    const Case cases[] = {
        {"set by the program", QStringLiteral("ab\\x1Bcd"), true},
        {"typed letters", QStringLiteral("abx1Bcd"), false},
        {"a backslash alone", QStringLiteral("a\\b"), false},
    };
    for (const Case& c : cases) {
      field.setText(c.text);
      QCOMPARE(StandInPixels(field) > 0, c.marked);
    }
    field.clear();
    QTest::keyClicks(&field, QStringLiteral("name "));
    field.insert(QStringLiteral("\u001B"));  // pasted: shows as its stand-in
    QCOMPARE(field.text(), QStringLiteral("name \\x1B"));
    QVERIFY(StandInPixels(field) > 0);
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClicks(&field, QStringLiteral("my "));  // the mark moves with the stand-in
    QVERIFY(StandInPixels(field) > 0);
    field.end(false);
    for (int i = 0; i < 4; ++i) QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QStringLiteral("my name "));
    QCOMPARE(StandInPixels(field), 0);

    // A read-only field, which shows a text to read, marks its stand-ins too.
    QLineEdit shown;
    shown.setReadOnly(true);
    toolkit::MarkStandIns(&shown);
    shown.resize(320, shown.sizeHint().height());
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    shown.setText(QStringLiteral("Caf\u00E9\\x1B[2J"));
    QVERIFY(StandInPixels(shown) > 0);
    QVERIFY(shown.isReadOnly());
  }
};

FERROWYN_TEST_MAIN(Latin1FieldTest)
#include "latin1_field_test.moc"
