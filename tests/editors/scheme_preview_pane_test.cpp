#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include <vector>

#include "editors/scheme_preview_pane.h"
#include "render/scheme_preview.h"
#include "tests/support/gui_test.h"
#include "toolkit/colour_box.h"

using colours::PreviewView;
using colours::SchemePreviewPane;
using toolkit::ColourBox;

namespace {

// A pane following 49 rows of a label and a colour box, as the editor wires it.
struct Rows {
  QWidget window;
  SchemePreviewPane* pane;
  std::vector<QLabel*> labels;
  std::vector<ColourBox*> boxes;

  Rows() {
    auto* layout = new QHBoxLayout(&window);
    auto* rows = new QWidget(&window);
    auto* column = new QVBoxLayout(rows);
    for (std::size_t e = 0; e < colours::kEntryCount; ++e) {
      labels.push_back(new QLabel(QString::number(e + 1), rows));
      boxes.push_back(new ColourBox(rows));
      column->addWidget(labels.back());
      column->addWidget(boxes.back());
    }
    layout->addWidget(rows);
    pane = new SchemePreviewPane(&window);
    layout->addWidget(pane);
    for (std::size_t e = 0; e < colours::kEntryCount; ++e) {
      pane->AddRow(e, boxes[e], {labels[e], boxes[e]});
    }
  }
};

int Count(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == colour;
  }
  return count;
}

}  // namespace

class SchemePreviewPaneTest : public QObject {
  Q_OBJECT

 private slots:
  // Every scheme it is given shows at once; the editor gives it its document at each change.
  void showsEverySchemeGiven() {
    Rows rows;
    rows.pane->SetView(PreviewView::Calculator);
    QCOMPARE(Count(rows.pane->Grab(), 0x123456), 0);
    colours::ColorScheme scheme;
    colours::SetRgb(scheme.Entries[25], 0x12, 0x34, 0x56);  // calculator background
    rows.pane->ShowScheme(scheme);
    QVERIFY(Count(rows.pane->Grab(), 0x123456) > 1000);
    colours::SetRgb(scheme.Entries[25], 0x65, 0x43, 0x21);
    rows.pane->ShowScheme(scheme);
    QCOMPARE(Count(rows.pane->Grab(), 0x123456), 0);
    QVERIFY(Count(rows.pane->Grab(), 0x654321) > 1000);
    QCOMPARE(rows.pane->Scheme().Entries[25].Red, 0x65);
  }

  // Pointing at a row outlines its colour; focusing one whose colour the screen does not
  // show brings up a screen that does; a click on the screen focuses the colour's box.
  void rowsAndRegionsFindEachOther() {
    Rows rows;
    rows.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&rows.window));
    rows.pane->SetView(PreviewView::Menu);
    const QImage plain = rows.pane->Grab();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(rows.labels[36], &enter);  // icon frames
    QCOMPARE(rows.pane->Outlined(), std::optional<std::size_t>(36));
    QVERIFY(rows.pane->Grab() != plain);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(rows.labels[36], &leave);
    QVERIFY(rows.pane->Outlined() != std::optional<std::size_t>(36));  // the focused row's again
    QCOMPARE(rows.pane->Grab(), plain);

    rows.boxes[30]->setFocus(Qt::TabFocusReason);  // the cursor, shown only on text input
    QCOMPARE(rows.pane->View(), PreviewView::Input);
    QCOMPARE(rows.pane->Outlined(), std::optional<std::size_t>(30));

    auto* screen = rows.pane->findChild<QWidget*>(QStringLiteral("PreviewScreen"));
    QVERIFY(screen);
    QTest::mouseClick(screen, Qt::LeftButton, {},
                      QPoint(174, 188));  // the iTap line, right of its words
    QCOMPARE(QApplication::focusWidget(), rows.boxes[24]);
    QCOMPARE(rows.pane->Outlined(), std::optional<std::size_t>(24));

    auto* views = rows.pane->findChild<QComboBox*>(QStringLiteral("PreviewView"));
    QCOMPARE(views->count(), static_cast<int>(colours::kPreviewViews.size()));
    // Labelled "Preview", by its name and by its label.
    QCOMPARE(views->accessibleName(), QStringLiteral("Preview"));
    const auto labels = QAccessible::queryAccessibleInterface(views)->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->text(QAccessible::Name), QStringLiteral("Preview:"));
  }
};

FERROWYN_TEST_MAIN(SchemePreviewPaneTest)
#include "scheme_preview_pane_test.moc"
