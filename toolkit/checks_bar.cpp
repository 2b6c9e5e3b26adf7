#include "toolkit/checks_bar.h"

#include "formats/checks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

namespace toolkit {

ChecksBar::ChecksBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ChecksBar"));
  setAccessibleName(QStringLiteral("Checks"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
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
  if (body_ && said == said_) return;
  said_ = said;
  // Rebuilt when it changes: a bar holds a few lines at most.
  delete body_;
  body_ = new QWidget(this);
  layout()->addWidget(body_);
  auto* rows = new QVBoxLayout(body_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(2);
  labels_.clear();
  const int icon_size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  const auto add_row = [&](QStyle::StandardPixmap icon, const QString& severity,
                           const QString& html, std::function<void(const QString&)> follow) {
    auto* row = new QHBoxLayout;
    auto* picture = new QLabel(body_);
    picture->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(icon_size, icon_size));
    // A screen reader hears what the icon shows.
    picture->setAccessibleName(severity);
    auto* text = new QLabel(html, body_);
    text->setObjectName(QStringLiteral("CheckLine%1").arg(labels_.size() + 1));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(text, &QLabel::linkActivated, this, [follow](const QString& link) { follow(link); });
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    rows->addLayout(row);
    labels_.push_back(text);
  };
  for (const formats::Finding& finding : findings) {
    QString sentence = QString::fromStdString(finding.text);
    // Each finding is a sentence of its own, before its link.
    if (!sentence.endsWith(QLatin1Char('.'))) sentence += QLatin1Char('.');
    QString html = sentence.toHtmlEscaped();
    if (!finding.key.empty()) {
      html += QStringLiteral(" <a href=\"%1\">Go to the field</a>")
                  .arg(QString::fromStdString(finding.key).toHtmlEscaped());
    }
    const bool error = finding.severity == formats::Severity::kError;
    add_row(error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning,
            error ? QStringLiteral("Error") : QStringLiteral("Warning"), html,
            [this](const QString& key) {
              if (on_field) on_field(key.toStdString());
            });
  }
  if (!offer.isEmpty()) {
    add_row(QStyle::SP_MessageBoxInformation, QStringLiteral("Information"),
            QStringLiteral("<a href=\"offer\">%1</a>").arg(offer.toHtmlEscaped()),
            [this](const QString&) {
              if (on_offer) on_offer();
            });
  }
  setVisible(!labels_.empty());
}

QStringList ChecksBar::Lines() const {
  QStringList lines;
  for (const QLabel* label : labels_) {
    QString text = label->text();
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    lines << text;
  }
  return lines;
}

}  // namespace toolkit
