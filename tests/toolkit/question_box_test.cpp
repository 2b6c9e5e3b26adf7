/*
 * Checks the message box that asks whether to proceed, shown through Qt's real dialogs, and the
 * rule that places a button's mnemonic. The question blocks its caller until it is answered, so a
 * timer started beforehand inspects the box from inside the dialog's event loop and presses
 * Cancel. The assertions run afterwards on what the timer collected.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSet>
#include <QTimer>

#include "tests/support/gui_test.h"
#include "toolkit/dialogs.h"

// The platform's own question box, as the program shows it.
class QuestionBoxTest : public QObject {
  Q_OBJECT

 private slots:
  // Alt and a letter of its own answers each button. A question is a dialog to the window
  // manager: no minimise or maximise button.
  void everyButtonOfAQuestionHasAMnemonic() {
    std::unique_ptr<toolkit::Dialogs> previous = toolkit::InstallDialogs(toolkit::MakeQtDialogs());
    for (const char* proceed : {"Replace", "Discard", "Continue"}) {
      QStringList captions;
      Qt::WindowFlags flags;
      QTimer answer;
      answer.setInterval(10);
      connect(&answer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick before the box is up finds no modal message box and leaves the timer running for
        // another try 10 ms later. Once the box is found the timer stops, so the captions are
        // collected once.
        if (!box) return;
        answer.stop();
        flags = box->windowFlags();
        for (QAbstractButton* button : box->buttons()) captions << button->text();
        box->button(QMessageBox::Cancel)->click();
      });
      answer.start();
      QVERIFY(!toolkit::AskToProceed(QStringLiteral("Ferrowyn"), QStringLiteral("Go on?"),
                                     QString::fromUtf8(proceed)));
      QCOMPARE(captions.size(), 2);
      QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
      QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
      QSet<QChar> letters;
      for (const QString& caption : captions) {
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        QVERIFY2(amp >= 0 && amp + 1 < caption.size(), qPrintable(caption));
        letters.insert(caption.at(amp + 1).toLower());
      }
      QCOMPARE(letters.size(), 2);
    }
    toolkit::InstallDialogs(std::move(previous));
  }

  // Cancel keeps C, so Continue passes over its first letter and takes o. A caption that already
  // has a mnemonic, or has no letter to mark, comes back unchanged.
  void mnemonicsAvoidTheLetterOfCancel() {
    const struct {
      const char* caption;
      const char* with_mnemonic;
    } cases[] = {{"Replace", "&Replace"},
                 {"Discard", "&Discard"},
                 {"Continue", "C&ontinue"},
                 {"&Yes", "&Yes"},
                 {"42", "42"}};
    for (const auto& c : cases) {
      QCOMPARE(toolkit::WithMnemonic(QString::fromUtf8(c.caption)),
               QString::fromUtf8(c.with_mnemonic));
    }
  }
};

FERROWYN_TEST_MAIN(QuestionBoxTest)
#include "question_box_test.moc"
