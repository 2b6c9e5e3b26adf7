#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formats {

struct JsonMember;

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
  std::vector<JsonMember> members;

  bool IsNull() const { return type == Type::kNull; }
  bool IsBool() const { return type == Type::kBool; }
  bool IsInteger() const { return type == Type::kInteger; }
  bool IsString() const { return type == Type::kString; }
  bool IsArray() const { return type == Type::kArray; }
  bool IsObject() const { return type == Type::kObject; }

  // The member named `key` of an object, or null when there is none.
  const JsonValue* Find(std::string_view key) const;
  JsonValue* Find(std::string_view key) {
    return const_cast<JsonValue*>(std::as_const(*this).Find(key));
  }
  // The value as JSON writes it, shortened for a message.
  std::string Shown() const;
};

// One member of an object, in the order the document gives it.
struct JsonMember {
  std::string name;
  JsonValue value;
};

// Parses one JSON document; throws MalformedText "the document is not JSON: line L, column C:
// WHAT" for anything else.
JsonValue ParseJson(std::string_view text);

// Parses as ParseJson does, but each item of the list that is the value of the document's
// member `streamed` goes to `on_item` as soon as it is read, with its index, and is not kept:
// that member holds an empty list in the value returned. A long list of changes costs the
// memory of one change at a time.
using JsonItemSink = std::function<void(std::size_t index, JsonValue&& item)>;
JsonValue ParseJson(std::string_view text, std::string_view streamed, const JsonItemSink& on_item);

}  // namespace formats
