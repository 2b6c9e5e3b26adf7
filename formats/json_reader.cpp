/*
 * Parses JSON text by recursive descent into a tree of JsonValue, and shows a value briefly for
 * messages. Document reads one value and refuses anything but blanks after it; ValueInto chooses
 * by the first character and recurses through Items for objects and lists. The parsing methods
 * share the position at_, which only moves forward and from which Fail works out the line and
 * column it throws. With a sink given, the list of one top-level member is handed over item by
 * item instead of being stored.
 */
#include "formats/json_reader.h"

#include <array>
#include <cstdio>
#include <limits>

#include "formats/json_writer.h"
#include "formats/text_form.h"
#include "seemio/codes.h"
#include "seemio/hex_digit.h"

namespace formats {
namespace {

// Deeper than any text form or patch: a document nested further is not one, and the parser
// must not run out of stack on it.
constexpr int kMostDepth = 64;

// The characters a text holds as they are: all but the quote, the backslash and controls.
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  // Bytes from 0x80 up count as plain here; String checks them as UTF-8 once the whole text is
  // read.
  for (int c = 0x20; c < 256; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// A parser reads one document once. It holds views and a pointer, so the text, the streamed name
// and the sink must outlive the parse.
class Parser {
 public:
  explicit Parser(std::string_view text, std::string_view streamed = {},
                  const JsonItemSink* on_item = nullptr)
      : text_(text), streamed_(streamed), on_item_(on_item) {}

  JsonValue Document() {
    JsonValue value = Value(0);
    Blank();
    if (at_ != text_.size()) Fail("more text after the document");
    return value;
  }

 private:
  // Lines are counted only on failure, which keeps the normal path free of it. The column counts
  // bytes, so a two-byte character earlier in the line adds two.
  [[noreturn]] void Fail(const std::string& what) const {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw MalformedText("the document is not JSON: line " + std::to_string(line) + ", column " +
                        std::to_string(column) + ": " + what);
  }

  void Blank() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }

  // The end of the text reads as '\0', which no caller looks for, so callers can test a character
  // without a bounds check of their own.
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++at_;
  }

  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  JsonValue Value(int depth) {
    JsonValue value;
    ValueInto(value, depth);
    return value;
  }

  // The items of an object or a list, after its opening: `item` reads each, up to `close`.
  template <class Item>
  void Items(char close, const Item& item) {
    Blank();
    if (Peek() == close) {
      ++at_;
      return;
    }
    // After a comma another item must follow: "[1,]" calls item at the ']' and fails there.
    for (;;) {
      item();
      Blank();
      if (Peek() != ',') break;
      ++at_;
    }
    Expect(close);
  }

  // Reads a value into `value`, a fresh one, in its place: a member or an item is never moved
  // after it is read.
  void ValueInto(JsonValue& value, int depth) {
    // The outermost value has depth 0, so a value at depth 64 still passes and one at 65 fails.
    if (depth > kMostDepth) Fail("nested too deeply");
    Blank();
    const char c = Peek();
    if (c == '{') {
      ++at_;
      value.type = JsonValue::Type::kObject;
      value.members.reserve(6);
      Items('}', [&] {
        Blank();
        if (Peek() != '"') Fail("expected a member's name in quotes");
        // The reference stays good through the recursion, since nested members go into the vectors
        // of member.value and not into this one.
        JsonMember& member = value.members.emplace_back();
        String(member.name);
        Blank();
        Expect(':');
        // Depth 0 is the document's own object, so a member of the same name further in is stored
        // as usual.
        if (depth == 0 && on_item_ && !streaming_done_ && member.name == streamed_) {
          streaming_done_ = true;
          StreamedList(member.value, depth + 1);
        } else {
          ValueInto(member.value, depth + 1);
        }
      });
      return;
    }
    if (c == '[') {
      ++at_;
      value.type = JsonValue::Type::kArray;
      Items(']', [&] { ValueInto(value.items.emplace_back(), depth + 1); });
      return;
    }
    if (c == '"') {
      value.type = JsonValue::Type::kString;
      String(value.text);
      return;
    }
    if (Word("true") || Word("false")) {
      value.type = JsonValue::Type::kBool;
      // Word has already moved past the word, so its last but one letter tells which it was: 'u'
      // in "true", 's' in "false".
      value.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
      return;
    }
    if (Word("null")) return;
    if (c == '-' || (c >= '0' && c <= '9')) return Number(value);
    Fail(at_ < text_.size() ? "unexpected character" : "the text ends early");
  }

  // A list whose items go to the sink one by one; anything else is read as it is.
  void StreamedList(JsonValue& list, int depth) {
    Blank();
    if (Peek() != '[') return ValueInto(list, depth);
    ++at_;
    list.type = JsonValue::Type::kArray;
    std::size_t index = 0;
    // The sink gets each item before the next is read, so it may have taken several when a later
    // fault in the text throws. Items have the same depth here as in a stored list.
    Items(']', [&] { (*on_item_)(index++, Value(depth + 1)); });
  }

  void Number(JsonValue& value) {
    const std::size_t start = at_;
    const bool negative = Peek() == '-';
    if (negative) ++at_;
    // Whole numbers that fit 64 bits are integers; any other stays a number, as its text.
    std::uint64_t magnitude = 0;
    bool fits = true;
    // A leading zero ends the whole part: "012" reads as 0 and leaves "12", which whoever reads on
    // refuses.
    if (Peek() == '0') {
      ++at_;
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (Peek() >= '0' && Peek() <= '9') {
        const auto digit = static_cast<std::uint64_t>(Peek() - '0');
        // Tested before multiplying, because the unsigned product would wrap unnoticed. With
        // magnitude 1844674407370955161 a digit 5 just fits and a 6 does not. Once false, fits
        // stays false while the remaining digits are still read past.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) fits = false;
        magnitude = magnitude * 10 + digit;
        ++at_;
      }
    } else {
      Fail("a number needs digits");
    }
    bool whole = true;
    if (Peek() == '.') {
      whole = false;
      ++at_;
      if (!(Peek() >= '0' && Peek() <= '9')) Fail("a number needs digits after its point");
      while (Peek() >= '0' && Peek() <= '9') ++at_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      whole = false;
      ++at_;
      if (Peek() == '+' || Peek() == '-') ++at_;
      if (!(Peek() >= '0' && Peek() <= '9')) Fail("a number needs digits in its exponent");
      while (Peek() >= '0' && Peek() <= '9') ++at_;
    }
    const std::uint64_t most = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (whole && fits && magnitude <= most) {
      value.type = JsonValue::Type::kInteger;
      // Negated while unsigned, so that 2^63 becomes the lowest 64-bit integer without signed
      // overflow.
      value.integer = negative ? static_cast<std::int64_t>(0 - magnitude)
                               : static_cast<std::int64_t>(magnitude);
      return;
    }
    value.type = JsonValue::Type::kNumber;
    value.text = std::string(text_.substr(start, at_ - start));
  }

  unsigned Hex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = seemio::HexDigit(Peek());
      if (digit < 0) Fail("\\u needs four hex digits");
      value = value * 16 + static_cast<unsigned>(digit);
      ++at_;
    }
    return value;
  }

  void String(std::string& out) {
    Expect('"');
    bool wide = false;  // a byte past ASCII, so the text must be checked as UTF-8
    for (;;) {
      if (at_ >= text_.size()) Fail("a text that does not end");
      // The plain run up to the next quote, escape or control character, taken at once.
      const std::size_t start = at_;
      // All bytes of the run are OR-ed together, so the top bit ends up set if any byte lies past
      // ASCII, with no branch per byte.
      unsigned seen = 0;
      while (at_ < text_.size() && kPlain[static_cast<unsigned char>(text_[at_])]) {
        seen |= static_cast<unsigned char>(text_[at_]);
        ++at_;
      }
      wide |= (seen & 0x80) != 0;
      out.append(text_.substr(start, at_ - start));
      if (at_ >= text_.size()) Fail("a text that does not end");
      const char c = text_[at_++];
      if (c == '"') break;
      if (c != '\\') Fail("a control character in a text must be escaped");
      const char e = Peek();
      // After a backslash that ends the text, e is '\0' and this step leaves at_ one past the end.
      // The default case then fails at once, and Fail bounds its loop by the text's size as well.
      ++at_;
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          char32_t code = Hex4();
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (!Word("\\u")) Fail("a high surrogate without its low half");
            const unsigned low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("a high surrogate without its low half");
            // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            Fail("a low surrogate alone");
          }
          out += seemio::CharactersToUtf8(std::u32string(1, code));
          break;
        }
        default:
          Fail("an unknown escape");
      }
    }
    // Escapes yield whole characters, surrogate halves having been refused above, so only raw
    // bytes can break the encoding and a text without any skips this check.
    if (wide && !seemio::IsUtf8(out)) Fail("a text that is not UTF-8");
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string_view streamed_;
  const JsonItemSink* on_item_ = nullptr;
  bool streaming_done_ = false;  // only the first member of that name is streamed
};

}  // namespace

// A linear search that gives the first match: the parser keeps members with repeated names, and
// later ones are found only by walking members. The pointer holds until members changes.
const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::string JsonValue::Shown() const {
  std::string shown;
  switch (type) {
    case Type::kNull:
      return "null";
    case Type::kBool:
      return boolean ? "true" : "false";
    case Type::kInteger:
      return std::to_string(integer);
    case Type::kNumber:
      return text;
    case Type::kString:
      shown = JsonWriter().String(text).Text();
      break;
    case Type::kArray:
      return "a list";
    case Type::kObject:
      return "an object";
  }
  // Only a string reaches this point. A longer one keeps at most 57 bytes, its opening quote
  // included, and gets a new closing quote after the dots, as its own is cut off.
  if (shown.size() <= 60) return shown;
  // Cut between characters, never inside one.
  std::size_t cut = 57;
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  return shown.substr(0, cut) + "...\"";
}

JsonValue ParseJson(std::string_view text) { return Parser(text).Document(); }

JsonValue ParseJson(std::string_view text, std::string_view streamed, const JsonItemSink& on_item) {
  return Parser(text, streamed, &on_item).Document();
}

}  // namespace formats
