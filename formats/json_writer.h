#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// Writes one JSON value with its keys in the order they are given, so output follows the
// order of the windows' tables. Strings are UTF-8, escaped as JSON escapes them.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view utf8);
  JsonWriter& Number(std::int64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  // A value already written as JSON.
  JsonWriter& Raw(std::string_view json);

  template <class T>
  JsonWriter& Field(std::string_view key, const T& value) {
    Key(key);
    return Value(value);
  }

  const std::string& Text() const { return out_; }

 private:
  JsonWriter& Value(std::string_view s) { return String(s); }
  JsonWriter& Value(const std::string& s) { return String(s); }
  JsonWriter& Value(const char* s) { return String(s); }
  JsonWriter& Value(bool b) { return Bool(b); }
  JsonWriter& Value(int n) { return Number(n); }
  JsonWriter& Value(unsigned n) { return Number(n); }
  JsonWriter& Value(long n) { return Number(n); }
  JsonWriter& Value(unsigned long n) { return Number(static_cast<std::int64_t>(n)); }

  void Separate();

  std::string out_;
  std::vector<bool> first_;  // per open container: no element written yet
  bool after_key_ = false;
};

}  // namespace formats
