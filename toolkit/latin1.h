#pragma once

#include <QString>
#include <QValidator>

#include <string>
#include <string_view>

namespace toolkit {

// Characters are 8-bit codes: code c is the character U+00c, both ways, nothing replaced.
QString FromCodes(std::string_view codes);
// Throws std::invalid_argument (seemio::CodesError) for a character outside codes 1 to 255,
// naming it.
std::string ToCodes(const QString& text);

// 8-bit codes as a field shows them, control codes as visible stand-ins (toolkit/stand_ins.h).
QString ShownCodes(std::string_view codes);
// The codes of a field's text, each stand-in giving back the code it stands for. Throws as
// ToCodes does.
std::string CodesFromShown(const QString& shown);

// Admits text of codes 1 to 255 only, as typed or pasted, and at most `max_length`
// characters when one is given. Unlike setMaxLength, a validator does not cut a longer text
// that the program itself sets. A stand-in ("\x1B") counts as the one character it stands
// for, and a pasted character that would show as nothing becomes its stand-in.
class Latin1Validator : public QValidator {
  Q_OBJECT

 public:
  // Which characters a field admits: 8-bit codes, or any but code 0 (a text stored as 16-bit
  // units, whose length counts units).
  enum class Characters { kCodes, kUnits };

  explicit Latin1Validator(QObject* parent, int max_length = -1,
                           Characters characters = Characters::kCodes);
  State validate(QString& input, int& position) const override;

 private:
  int max_length_;
  Characters characters_;
  qsizetype shown_length_ = 0;
};

}  // namespace toolkit
