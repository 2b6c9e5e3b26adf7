#include "toolkit/latin1.h"

#include <stdexcept>

namespace toolkit {

QString FromCodes(std::string_view codes) {
  return QString::fromLatin1(codes.data(), static_cast<qsizetype>(codes.size()));
}

std::string ToCodes(const QString& text) {
  std::string codes;
  codes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) {
    if (c.unicode() > 0xFF) {
      throw std::invalid_argument("The character '" + QString(c).toStdString() +
                                  "' has no 8-bit code");
    }
    codes.push_back(static_cast<char>(c.unicode()));
  }
  return codes;
}

Latin1Validator::Latin1Validator(QObject* parent, int max_length)
    : QValidator(parent), max_length_(max_length) {}

QValidator::State Latin1Validator::validate(QString& input, int& /*position*/) const {
  if (max_length_ >= 0 && input.size() > max_length_) return Invalid;
  for (const QChar c : input) {
    if (c.unicode() == 0 || c.unicode() > 0xFF) return Invalid;
  }
  return Acceptable;
}

}  // namespace toolkit
