#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace formats {

// A text form, a patch or a value in one that cannot be taken as it stands: the document is
// not JSON, names another kind or a field its kind has not, or holds a value of the wrong
// type or range. The text names the place first ("fields[3].value: ...").
class MalformedText : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a JSON document holds, in the order it holds it, as a streaming reader hands it over:
// nothing is kept but what a handler keeps, so a patch or a text form costs the memory of what
// its kind uses, whatever else the document holds. A handler stops the reading by throwing, at
// the first fault it meets.
class JsonEvents {
 public:
  virtual void Null() = 0;
  virtual void Bool(bool value) = 0;
  // A whole number that fits 64 bits.
  virtual void Integer(std::int64_t value) = 0;
  // Any other number, as the document writes it.
  virtual void Number(std::string_view text) = 0;
  // A text, UTF-8; valid only during the call.
  virtual void String(std::string_view text) = 0;
  // A member's name, and the offset just after it in the document, for messages.
  virtual void Key(std::string_view name, std::size_t offset) = 0;
  virtual void StartObject() = 0;
  virtual void EndObject() = 0;
  virtual void StartArray() = 0;
  virtual void EndArray() = 0;

 protected:
  ~JsonEvents() = default;
};

// Reads one JSON document, UTF-8 with or without a byte-order mark, into `events`. Throws
// MalformedText "the document is empty" for no text (or blanks alone) and "the document is not
// JSON: line L, column C: WHAT" for anything else that is not one document.
void ReadJson(std::string_view text, JsonEvents& events);
// The reader a patch or a text form is read with: ReadJson, or, in a benchmark, another.
using JsonRead = void (*)(std::string_view text, JsonEvents& events);

// The line of `text` that holds byte `offset`, counted from 1.
std::size_t LineAt(std::string_view text, std::size_t offset);

// A piece of the document as a message quotes it: as JSON writes it, cut after forty
// characters with "…", so that a long key or text is not echoed back whole.
std::string QuotedText(std::string_view text);
// A number as the document writes it, cut the same way.
std::string QuotedNumber(std::string_view text);

// One value where a handler stands; a text is valid only during the event.
struct JsonItem {
  enum class Type { kNull, kBool, kInteger, kNumber, kString, kArray, kObject };
  explicit JsonItem(Type of = Type::kNull, std::string_view written = {})
      : type(of), text(written) {}

  Type type;
  bool boolean = false;
  std::int64_t integer = 0;
  std::string_view text;  // a text, or a number as written

  bool Opens() const { return type == Type::kArray || type == Type::kObject; }
};

// The events as one value at a time, for the handlers of patches and text forms: a list or an
// object a handler does not enter is passed over, and no value of it is made.
class JsonItemEvents : public JsonEvents {
 public:
  void Null() final { Take(JsonItem()); }
  void Bool(bool value) final {
    JsonItem item(JsonItem::Type::kBool);
    item.boolean = value;
    Take(item);
  }
  void Integer(std::int64_t value) final {
    JsonItem item(JsonItem::Type::kInteger);
    item.integer = value;
    Take(item);
  }
  void Number(std::string_view text) final { Take(JsonItem(JsonItem::Type::kNumber, text)); }
  void String(std::string_view text) final { Take(JsonItem(JsonItem::Type::kString, text)); }
  void StartObject() final { Take(JsonItem(JsonItem::Type::kObject)); }
  void StartArray() final { Take(JsonItem(JsonItem::Type::kArray)); }
  void EndObject() final { End(); }
  void EndArray() final { End(); }
  void Key(std::string_view name, std::size_t offset) final {
    if (skipped_ == 0) Member(name, offset);
  }

 protected:
  ~JsonItemEvents() = default;
  // A value where the handler stands. A list or an object it opens is entered, unless the
  // handler calls Skip.
  virtual void Item(const JsonItem& item) = 0;
  // The end of the list or object last entered.
  virtual void Close() = 0;
  // A member's name in an object entered.
  virtual void Member(std::string_view name, std::size_t offset) = 0;
  // Passes over the list or object `item` opens.
  void Skip(const JsonItem& item) {
    if (item.Opens()) skipped_ = 1;
  }

 private:
  void Take(const JsonItem& item) {
    if (skipped_ == 0) {
      Item(item);
    } else if (item.Opens()) {
      ++skipped_;
    }
  }
  void End() {
    if (skipped_ == 0) {
      Close();
    } else {
      --skipped_;
    }
  }

  std::size_t skipped_ = 0;  // the depth within a value passed over
};

// The members of one object that a handler takes, each at most once: a member given twice
// makes the document malformed, whichever of the two a reader would believe.
class JsonMembers {
 public:
  explicit JsonMembers(std::span<const std::string_view> names) : names_(names) {}

  static constexpr int kOther = -1;
  static constexpr int kTwice = -2;
  // Which of the names `name` is; kOther for a member the handler passes over, kTwice for one
  // given before.
  int Of(std::string_view name);
  // MalformedText "PLACE: the member "NAME" is given twice (line L)", for kTwice.
  [[noreturn]] static void Twice(std::string_view place, std::string_view name,
                                 std::string_view text, std::size_t offset);
  bool Has(int member) const { return (seen_ & (1u << member)) != 0; }
  void Clear() { seen_ = 0; }

 private:
  std::span<const std::string_view> names_;
  unsigned seen_ = 0;
};

}  // namespace formats
