/*
 * Builds JSON text by appending to one string as the calls come, with no tree in between. Values
 * and opening brackets first pass through Separate, which decides on a comma. The caller must pair
 * each Begin with its End and follow a key with its value.
 */
#include "cli/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

namespace cli {

// first_ holds a flag for each open container, true until something is written in it. A value
// right after a key takes no comma and leaves the flags alone.
void JsonWriter::Separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ", ";
    first_.back() = false;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  Separate();
  out_ += '{';
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  out_ += '}';
  first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Separate();
  out_ += '[';
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  out_ += ']';
  first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  // The key goes through String to get the comma before it; after_key_ is set only afterwards, or
  // that call would use it up.
  String(key);
  out_ += ": ";
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
  Separate();
  // Qt's writer escapes the string; wrapped in an array, since a document holds no bare
  // string, and the brackets dropped again.
  const QByteArray array =
      QJsonDocument(QJsonArray{QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))})
          .toJson(QJsonDocument::Compact);
  out_.append(array.constData() + 1, static_cast<std::size_t>(array.size() - 2));
  return *this;
}

JsonWriter& JsonWriter::Number(std::int64_t value) {
  Separate();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  Separate();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Separate();
  out_ += "null";
  return *this;
}

}  // namespace cli
