#include "toolkit/checks_bar.h"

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
  // Rebuilt each time: a bar holds a few lines at most.
  delete body_;
  body_ = new QWidget(this);
  layout()->addWidget(body_);
  auto* rows = new QVBoxLayout(body_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(2);
  labels_.clear();
  const int icon_size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  const auto add_row = [&](QStyle::StandardPixmap icon, const QString& html,
                           std::function<void(const QString&)> follow) {
    auto* row = new QHBoxLayout;
    auto* picture = new QLabel(body_);
    picture->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(icon_size, icon_size));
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
    QString html = QString::fromStdString(finding.text).toHtmlEscaped();
    if (!finding.key.empty()) {
      html += QStringLiteral(" <a href=\"%1\">Go to the field</a>")
                  .arg(QString::fromStdString(finding.key).toHtmlEscaped());
    }
    add_row(finding.severity == formats::Severity::kError ? QStyle::SP_MessageBoxCritical
                                                          : QStyle::SP_MessageBoxWarning,
            html, [this](const QString& key) {
              if (on_field) on_field(key.toStdString());
            });
  }
  if (!offer.isEmpty()) {
    add_row(QStyle::SP_MessageBoxInformation,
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
