/*
 * Draws a small picture of a handset screen in the colours of a scheme and links it both ways with
 * the rows of controls that edit those colours. Pointing at a row or focusing it outlines the
 * regions that use its colour, and clicking a region moves the focus to that row's colour box. The
 * pane holds the state (scheme, chosen view, hovered and focused entry), and the screen widget
 * reads it afresh at each paint. Changes to that state therefore end in a repaint request, and
 * rows have to be registered through AddRow before either direction works for them.
 */
#include "editors/scheme_preview_pane.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

#include "formats/scheme_entries.h"
#include "toolkit/colour_box.h"

namespace colours {

// The handset screen itself, at one logical pixel per screen pixel; the display's scale
// factor makes it larger.
class PreviewScreen : public QWidget {
 public:
  PreviewScreen(SchemePreviewPane* pane, std::function<void(std::size_t)> clicked)
      : QWidget(pane), pane_(pane), clicked_(std::move(clicked)) {
    setFixedSize(kPreviewScreen);
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change on plain hovering.
    setMouseTracking(true);
  }

  // Takes the painter from outside so that the widget and Grab draw the same picture, outline
  // included.
  void Paint(QPainter& painter) const {
    PaintPreview(painter, pane_->Scheme(), pane_->View());
    const std::optional<std::size_t> outlined = pane_->Outlined();
    if (!outlined) return;
    // Dashes of black and white show on any colour.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const PreviewRegion& region : PreviewRegions(pane_->View())) {
      if (region.entry != *outlined) continue;
      // Moves the left and top edges out by one so the line runs just outside the region: x 10,
      // width 20 becomes x 9, width 21, drawn at columns 9 and 30 around pixels 10 to 29.
      const QRectF around = region.rect.adjusted(-1, -1, 0, 0);
      // Solid white goes first; the black dashes drawn over it leave white in their gaps.
      painter.setPen(QPen(Qt::white, 1));
      painter.drawRect(around);
      painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
      painter.drawRect(around);
    }
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    Paint(painter);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    if (const auto entry = PreviewEntryAt(pane_->View(), event->position())) clicked_(*entry);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    setCursor(PreviewEntryAt(pane_->View(), event->position()) ? Qt::PointingHandCursor
                                                               : Qt::ArrowCursor);
  }
  // Names the colour under the mouse, so the screen can be read without finding the row.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      const auto entry = PreviewEntryAt(pane_->View(), help->pos());
      if (entry) {
        QToolTip::showText(help->globalPos(),
                           QString::fromUtf8(kSchemeEntries[*entry].caption).trimmed(), this);
      } else {
        QToolTip::hideText();
      }
      return true;
    }
    // The base class hands the other events on to the paint and mouse handlers above.
    return QWidget::event(event);
  }

 private:
  SchemePreviewPane* pane_;
  std::function<void(std::size_t)> clicked_;
};

SchemePreviewPane::SchemePreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PreviewPane"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Preview:"), this);
  label->setObjectName(QStringLiteral("PreviewLabel"));
  view_box_ = new QComboBox(this);
  view_box_->setObjectName(QStringLiteral("PreviewView"));
  view_box_->setAccessibleName(QStringLiteral("Preview"));
  for (PreviewView view : kPreviewViews) {
    view_box_->addItem(PreviewViewCaption(view), static_cast<int>(view));
  }
  label->setBuddy(view_box_);
  top->addWidget(label);
  top->addWidget(view_box_, 1);
  layout->addLayout(top);
  screen_ = new PreviewScreen(this, [this](std::size_t entry) { Clicked(entry); });
  screen_->setObjectName(QStringLiteral("PreviewScreen"));
  screen_->setAccessibleName(QStringLiteral("Colour scheme preview"));
  layout->addWidget(screen_, 0, Qt::AlignLeft);
  layout->addStretch(1);
  // Connected last: adding the first item already changes the current index, and Redraw needs
  // screen_ to exist.
  connect(view_box_, &QComboBox::currentIndexChanged, this, [this] { Redraw(); });
}

// Tags each control with its entry, which eventFilter reads back; an entry out of range throws at
// the at() call.
void SchemePreviewPane::AddRow(std::size_t entry, ColourBox* colour,
                               std::initializer_list<QWidget*> controls) {
  boxes_.at(entry) = colour;
  for (QWidget* control : controls) {
    control->setProperty("preview_entry", static_cast<qulonglong>(entry));
    control->installEventFilter(this);
  }
}

void SchemePreviewPane::ShowScheme(const ColorScheme& scheme) {
  if (scheme == scheme_) return;
  scheme_ = scheme;
  Redraw();
}

PreviewView SchemePreviewPane::View() const {
  return static_cast<PreviewView>(view_box_->currentData().toInt());
}

void SchemePreviewPane::SetView(PreviewView view) {
  view_box_->setCurrentIndex(view_box_->findData(static_cast<int>(view)));
}

// Hovering wins over focus, so the outline returns to the focused row when the mouse leaves.
std::optional<std::size_t> SchemePreviewPane::Outlined() const {
  return hovered_ ? hovered_ : focused_;
}

QImage SchemePreviewPane::Grab() const {
  QImage image(kPreviewScreen, QImage::Format_RGB32);
  QPainter painter(&image);
  screen_->Paint(painter);
  return image;
}

bool SchemePreviewPane::eventFilter(QObject* watched, QEvent* event) {
  const QVariant entry = watched->property("preview_entry");
  if (entry.isValid()) {
    const auto index = static_cast<std::size_t>(entry.toULongLong());
    switch (event->type()) {
      case QEvent::Enter:
        hovered_ = index;
        Redraw();
        break;
      case QEvent::Leave:
        hovered_.reset();
        Redraw();
        break;
      case QEvent::FocusIn:
        Focused(index);
        break;
      case QEvent::FocusOut:
        // Clears only this row's own focus; an entry already set by another row stays.
        if (focused_ == index) focused_.reset();
        Redraw();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SchemePreviewPane::Clicked(std::size_t entry) {
  // An entry without a registered box ignores the click.
  if (boxes_[entry]) boxes_[entry]->setFocus(Qt::MouseFocusReason);
}

// A row in focus whose colour this screen does not show brings up a screen that does.
void SchemePreviewPane::Focused(std::size_t entry) {
  focused_ = entry;
  const auto shows = [entry](PreviewView view) {
    const auto regions = PreviewRegions(view);
    return std::any_of(regions.begin(), regions.end(),
                       [entry](const PreviewRegion& r) { return r.entry == entry; });
  };
  // The current view is kept if it shows the entry; otherwise the first match in kPreviewViews
  // order is chosen, and with no match the view stays.
  if (!shows(View())) {
    const auto view = std::find_if(kPreviewViews.begin(), kPreviewViews.end(), shows);
    if (view != kPreviewViews.end()) SetView(*view);
  }
  Redraw();
}

// update() only schedules a paint, so a FocusOut followed directly by a FocusIn normally ends in
// one repaint.
void SchemePreviewPane::Redraw() { screen_->update(); }

}  // namespace colours
