#include "toolkit/latin1.h"

#include <QLineEdit>

#include "render/stand_ins.h"
#include "seemio/codes.h"
#include "toolkit/stand_in_delegate.h"

namespace toolkit {

QString FromCodes(std::string_view codes) {
  return QString::fromStdString(seemio::CodesToUtf8(codes));
}

std::string ToCodes(const QString& text) {
  // A field's text is well-formed: its validator admits codes 1 to 255 only.
  return seemio::Utf8ToCodes(text.toStdString(), "The text");
}

QString ShownCodes(std::string_view codes) { return ShownText(FromCodes(codes)); }

std::string CodesFromShown(const QString& shown) { return ToCodes(TextFromShown(shown)); }

Latin1Validator::Latin1Validator(QObject* parent, int max_length, Characters characters)
    : QValidator(parent), max_length_(max_length), characters_(characters) {
  // The field's text before an edit, which validate() itself is not told.
  if (auto* field = qobject_cast<QLineEdit*>(parent)) {
    // Every field that takes 8-bit text shows stand-ins, drawn apart from typed letters.
    MarkStandIns(field);
    shown_length_ = TextFromShown(field->text()).size();
    connect(field, &QLineEdit::textChanged, this,
            [this](const QString& text) { shown_length_ = TextFromShown(text).size(); });
  }
}

QValidator::State Latin1Validator::validate(QString& input, int& position) const {
  // A pasted control code would show as nothing: it shows as its stand-in instead.
  for (qsizetype i = 0; i < input.size(); ++i) {
    if (input[i].isSurrogate() || !NeedsStandIn(input[i].unicode())) continue;
    const QString stand_in = ShownText(QStringView(input).mid(i, 1));
    input.replace(i, 1, stand_in);
    if (i < position) position += static_cast<int>(stand_in.size() - 1);
    i += stand_in.size() - 1;
  }
  const QString text = TextFromShown(input);
  for (const QChar c : text) {
    if (c.unicode() == 0 || (characters_ == Characters::kCodes && c.unicode() > 0xFF)) {
      return Invalid;
    }
  }
  if (max_length_ >= 0 && text.size() > max_length_) {
    // A longer text read from a file must still be shortened by the user one character at a
    // time: an edit that makes it shorter is let through, one that makes it longer is not.
    return text.size() < shown_length_ ? Intermediate : Invalid;
  }
  return Acceptable;
}

}  // namespace toolkit
