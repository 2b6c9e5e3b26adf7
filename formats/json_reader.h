#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formats {

// A JSON value as a text form or a patch holds it: members keep their order. A parser of our
// own, because a patch renaming every entry of a large menu is half a megabyte of JSON and
// reading it must not cost more than the rest of the command.
class JsonValue {
 public:
  enum class Type { kNull, kBool, kInteger, kNumber, kString, kArray, kObject };

  Type type = Type::kNull;
  bool boolean = false;
  std::int64_t integer = 0;  // for kInteger
  std::string text;          // for kString
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  bool IsNull() const { return type == Type::kNull; }
  bool IsBool() const { return type == Type::kBool; }
  bool IsInteger() const { return type == Type::kInteger; }
  bool IsString() const { return type == Type::kString; }
  bool IsArray() const { return type == Type::kArray; }
  bool IsObject() const { return type == Type::kObject; }

  // The member named `key` of an object, or null when there is none.
  const JsonValue* Find(std::string_view key) const;
  // The value as JSON writes it, shortened for a message.
  std::string Shown() const;
};

// Parses one JSON document; throws MalformedText "the document is not JSON: line L, column C:
// WHAT" for anything else.
JsonValue ParseJson(std::string_view text);

}  // namespace formats
