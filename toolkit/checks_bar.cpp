#include "toolkit/checks_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "formats/checks.h"
#include "toolkit/window.h"

namespace toolkit {
namespace {

QString PlainText(const QString& html) {
  QString text = html;
  text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  return text;
}

// "2 errors and 24 warnings", "1 warning".
QString Counted(int count, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

QString CountText(int errors, int warnings) {
  QStringList parts;
  if (errors > 0) parts << Counted(errors, "error", "errors");
  if (warnings > 0) parts << Counted(warnings, "warning", "warnings");
  return parts.join(QStringLiteral(" and "));
}

// A finding's sentence, then its link where it has a field.
QString FindingHtml(const formats::Finding& finding) {
  QString sentence = QString::fromStdString(finding.text);
  // Each finding is a sentence of its own, before its link.
  if (!sentence.endsWith(QLatin1Char('.'))) sentence += QLatin1Char('.');
  QString html = sentence.toHtmlEscaped();
  if (!finding.key.empty()) {
    html += QStringLiteral(" <a href=\"field:%1\">Go to the field</a>")
                .arg(QString::fromStdString(finding.key).toHtmlEscaped());
  }
  return html;
}

QLabel* TextLabel(const QString& html, QWidget* parent) {
  auto* label = new QLabel(html, parent);
  label->setTextFormat(Qt::RichText);
  // Wrapped, never cut: a finding is read whole at any width.
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

ChecksBar::ChecksBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ChecksBar"));
  setAccessibleName(QStringLiteral("Checks"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(4);

  auto* top = new QHBoxLayout;
  icon_ = new QLabel(this);
  icon_->setObjectName(QStringLiteral("ChecksIcon"));
  summary_ = TextLabel(QString(), this);
  summary_->setObjectName(QStringLiteral("ChecksSummary"));
  toggle_ = new QToolButton(this);
  toggle_->setObjectName(QStringLiteral("ShowFindings"));
  toggle_->setAutoRaise(true);
  toggle_->setFocusPolicy(Qt::StrongFocus);
  connect(toggle_, &QToolButton::clicked, this, [this] { OpenList(!list_open_); });
  top->addWidget(icon_, 0, Qt::AlignTop);
  top->addWidget(summary_, 1);
  top->addWidget(toggle_, 0, Qt::AlignTop);
  layout->addLayout(top);

  list_ = new QScrollArea(this);
  list_->setObjectName(QStringLiteral("FindingsList"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setWidgetResizable(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setFocusPolicy(Qt::NoFocus);
  list_->viewport()->setAutoFillBackground(false);
  list_->setVisible(false);
  layout->addWidget(list_);

  const auto follow = [this](const QString& link) {
    if (link == QStringLiteral("offer")) {
      if (on_offer) on_offer();
    } else if (link.startsWith(QStringLiteral("field:")) && on_field) {
      on_field(link.mid(6).toStdString());
    }
  };
  connect(summary_, &QLabel::linkActivated, this, follow);
  rows_ = new QWidget;
  rows_->setAutoFillBackground(false);
  rows_layout_ = new QVBoxLayout(rows_);
  rows_layout_->setContentsMargins(0, 0, 0, 0);
  rows_layout_->setSpacing(2);
  list_->setWidget(rows_);
  setVisible(false);
}

void ChecksBar::Show(const std::vector<formats::Finding>& findings, const QString& offer) {
  // The bar follows every edit: when what it says stays the same, it stays as it is, its
  // focus and the window's size with it.
  QStringList said;
  for (const formats::Finding& finding : findings) {
    said << QString::fromStdString(formats::SeverityName(finding.severity) + (" " + finding.key) +
                                   " " + finding.text);
  }
  said << offer;
  if (said == said_ && !said_.isEmpty()) return;
  said_ = said;

  // The rows of the list, made anew: a file holds a few findings, or some dozens at most.
  while (QLayoutItem* item = rows_layout_->takeAt(0)) {
    if (QLayout* row = item->layout()) {
      while (QLayoutItem* part = row->takeAt(0)) {
        delete part->widget();
        delete part;
      }
    }
    delete item;
  }
  lines_.clear();
  const int icon_size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  const auto picture = [&](bool error, QWidget* parent) {
    auto* label = parent ? new QLabel(parent) : icon_;
    label->setPixmap(
        style()
            ->standardIcon(error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning,
                           nullptr, this)
            .pixmap(icon_size, icon_size));
    // A screen reader hears what the icon shows.
    label->setAccessibleName(error ? QStringLiteral("Error") : QStringLiteral("Warning"));
    return label;
  };
  int errors = 0;
  int warnings = 0;
  for (const formats::Finding& finding : findings) {
    const bool error = finding.severity == formats::Severity::kError;
    (error ? errors : warnings) += 1;
    auto* row = new QHBoxLayout;
    QLabel* text = TextLabel(FindingHtml(finding), rows_);
    text->setObjectName(QStringLiteral("CheckLine%1").arg(lines_.size() + 1));
    connect(text, &QLabel::linkActivated, this, [this](const QString& link) {
      if (link.startsWith(QStringLiteral("field:")) && on_field) {
        on_field(link.mid(6).toStdString());
      }
    });
    row->addWidget(picture(error, rows_), 0, Qt::AlignTop);
    row->addWidget(text, 1);
    rows_layout_->addLayout(row);
    lines_.push_back(text);
  }
  rows_layout_->addStretch(1);

  // The summary: the offer first, as the action that helps most; then the one finding, or how
  // many there are over the list that holds them.
  QStringList parts;
  if (!offer.isEmpty()) {
    parts << QStringLiteral("<a href=\"offer\">%1</a>.").arg(offer.toHtmlEscaped());
  }
  has_list_ = findings.size() > 1;
  if (findings.size() == 1) {
    parts << FindingHtml(findings.front());
  } else if (has_list_) {
    parts << CountText(errors, warnings).toHtmlEscaped() + QLatin1Char('.');
  }
  summary_->setText(parts.join(QLatin1Char(' ')));
  if (errors + warnings > 0) {
    picture(errors > 0, nullptr);
  } else {
    icon_->setPixmap(style()
                         ->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
                         .pixmap(icon_size, icon_size));
    icon_->setAccessibleName(QStringLiteral("Information"));
  }
  toggle_->setVisible(has_list_);
  OpenList(has_list_ && list_open_);
  setVisible(!findings.empty() || !offer.isEmpty());
}

void ChecksBar::OpenList(bool open) {
  list_open_ = open && has_list_;
  toggle_->setText(list_open_ ? QStringLiteral("Hide findings") : QStringLiteral("Show findings"));
  toggle_->setAccessibleName(toggle_->text());
  list_->setVisible(list_open_);
  FitList();
}

QString ChecksBar::Summary() const { return PlainText(summary_->text()); }

QStringList ChecksBar::Lines() const {
  QStringList lines;
  for (const QLabel* label : lines_) lines << PlainText(label->text());
  return lines;
}

int ChecksBar::ListHeight(int width) const {
  const QMargins margins = contentsMargins() + layout()->contentsMargins();
  const int inner =
      std::max(1, width - margins.left() - margins.right() -
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_));
  const int rows = rows_layout_->hasHeightForWidth() ? rows_layout_->totalHeightForWidth(inner)
                                                     : rows_layout_->totalSizeHint().height();
  // About a third of the window at most: half of what the window holds besides the bar, and
  // a third of what the screen gives it. Measured from the content, not from the window's
  // height, which grows with the list. Never less than three lines, so that the list reads as
  // one on a small window.
  int most = 0;
  if (const auto* window = qobject_cast<const Window*>(this->window())) {
    most = std::min(window->HeightBesideTopBar() / 2, window->RoomHeight() / 3);
  } else if (const QScreen* screen = this->screen()) {
    most = screen->availableGeometry().height() / 3;
  }
  return std::min(rows, std::max(fontMetrics().lineSpacing() * 3, most));
}

void ChecksBar::FitList() {
  if (!list_open_) return;
  const int height = ListHeight(width() > 0 ? width() : sizeHint().width());
  if (list_->height() != height || list_->minimumHeight() != height) list_->setFixedHeight(height);
}

int ChecksBar::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

QSize ChecksBar::sizeHint() const {
  QSize size = QFrame::sizeHint();
  size.setHeight(heightForWidth(size.width()));
  return size;
}

QSize ChecksBar::minimumSizeHint() const {
  // As narrow as a few words; as tall as the bar is at the width it has, its text wrapped.
  const int narrow = fontMetrics().averageCharWidth() * 30;
  return QSize(narrow, heightForWidth(std::max(width(), narrow)));
}

void ChecksBar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // The rows wrap anew at another width.
  if (event->oldSize().width() != width()) FitList();
}

void ChecksBar::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  FitList();
}

}  // namespace toolkit
