#include "formats/json_stream.h"

#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "formats/json_writer.h"
#include "seemio/codes.h"

namespace formats {
namespace {

// Deeper than any text form or patch: a document nested further is not one.
constexpr int kMostDepth = 64;
// How much of a text a message quotes.
constexpr std::size_t kMostQuoted = 40;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::string NotJson(std::string_view text, std::size_t offset, std::string_view what) {
  offset = std::min(offset, text.size());
  const std::size_t newline = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
  const std::size_t line_start = newline == std::string_view::npos ? 0 : newline + 1;
  return "the document is not JSON: line " + std::to_string(LineAt(text, offset)) + ", column " +
         std::to_string(offset - line_start + 1) + ": " + std::string(what);
}

// RapidJSON's events, in the words of JsonEvents. The reader is iterative (its own stack on
// the heap, not the program's), and the depth is bounded here.
class Adapter {
 public:
  // `skipped` bytes before `text` (a byte-order mark) count in the offsets the events get.
  Adapter(JsonEvents& events, std::string_view text, std::size_t skipped,
          const rapidjson::MemoryStream& stream)
      : events_(events), text_(text), skipped_(skipped), stream_(stream) {}

  bool Null() { return events_.Null(), true; }
  bool Bool(bool value) { return events_.Bool(value), true; }
  // Numbers come as their text (kParseNumbersAsStringsFlag), so that one too large for 64
  // bits or with a point is told as the document writes it.
  bool Int(int) { return false; }
  bool Uint(unsigned) { return false; }
  bool Int64(std::int64_t) { return false; }
  bool Uint64(std::uint64_t) { return false; }
  bool Double(double) { return false; }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool /*copy*/) {
    const std::string_view number(text, length);
    if (number.find_first_of(".eE") == std::string_view::npos) {
      std::int64_t value = 0;
      const auto [end, error] = std::from_chars(text, text + length, value);
      if (error == std::errc() && end == text + length) return events_.Integer(value), true;
    }
    return events_.Number(number), true;
  }
  bool String(const char* text, rapidjson::SizeType length, bool /*copy*/) {
    return events_.String(Utf8(text, length)), true;
  }
  bool Key(const char* text, rapidjson::SizeType length, bool /*copy*/) {
    return events_.Key(Utf8(text, length), skipped_ + stream_.Tell()), true;
  }
  bool StartObject() { return Deeper(), events_.StartObject(), true; }
  bool EndObject(rapidjson::SizeType) { return --depth_, events_.EndObject(), true; }
  bool StartArray() { return Deeper(), events_.StartArray(), true; }
  bool EndArray(rapidjson::SizeType) { return --depth_, events_.EndArray(), true; }

 private:
  void Deeper() {
    if (++depth_ > kMostDepth) Fail("nested too deeply");
  }

  // Bytes that are no UTF-8, or an escape that gives half of a surrogate pair, make no text.
  std::string_view Utf8(const char* text, std::size_t length) {
    const std::string_view utf8(text, length);
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && !seemio::IsUtf8(utf8)) Fail("a text that is not UTF-8");
    return utf8;
  }

  [[noreturn]] void Fail(std::string_view what) const {
    throw MalformedText(NotJson(text_, stream_.Tell(), what));
  }

  JsonEvents& events_;
  std::string_view text_;
  std::size_t skipped_;
  const rapidjson::MemoryStream& stream_;
  int depth_ = 0;
};

std::string_view Words(rapidjson::ParseErrorCode code) {
  switch (code) {
    case rapidjson::kParseErrorDocumentRootNotSingular:
      return "more text after the document";
    case rapidjson::kParseErrorObjectMissName:
      return "expected a member's name in quotes";
    case rapidjson::kParseErrorObjectMissColon:
      return "expected ':'";
    case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
      return "expected ',' or '}'";
    case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
      return "expected ',' or ']'";
    case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
      return "\\u needs four hex digits";
    case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
      return "a high surrogate without its low half";
    case rapidjson::kParseErrorStringEscapeInvalid:
      return "an unknown escape, or a control character in a text that is not escaped";
    case rapidjson::kParseErrorStringMissQuotationMark:
      return "a text that does not end";
    case rapidjson::kParseErrorStringInvalidEncoding:
      return "a text that is not UTF-8";
    case rapidjson::kParseErrorNumberMissFraction:
      return "a number needs digits after its point";
    case rapidjson::kParseErrorNumberMissExponent:
      return "a number needs digits in its exponent";
    default:
      return "unexpected character";
  }
}

}  // namespace

void ReadJson(std::string_view text, JsonEvents& events) {
  // A text saved by an editor on Windows often begins with a byte-order mark.
  std::size_t skipped = 0;
  if (text.starts_with(kByteOrderMark)) {
    skipped = kByteOrderMark.size();
    text.remove_prefix(skipped);
  }
  if (std::all_of(text.begin(), text.end(), IsBlank)) {
    throw MalformedText("the document is empty");
  }
  // The reader takes a zero byte for the end of its input: it reads up to the first one, and
  // a zero byte is in no JSON document. It reads the text where it lies, with no copy of it:
  // a text (a key, a value) is copied once, into the reader's own stack, for its event.
  const std::size_t zero = text.find('\0');
  const std::size_t read = std::min(zero, text.size());
  rapidjson::MemoryStream stream(text.data(), read);
  Adapter adapter(events, text, skipped, stream);
  rapidjson::Reader reader;
  // Texts are checked as UTF-8 here, once, where the reader's own check would be per byte.
  constexpr unsigned kFlags =
      rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
  const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, adapter);
  if (zero != std::string_view::npos && (result || result.Offset() >= read)) {
    throw MalformedText(NotJson(text, zero, "a zero byte"));
  }
  if (result) return;
  // A number past what a double holds is JSON all the same: no field takes it.
  if (result.Code() == rapidjson::kParseErrorNumberTooBig) {
    const std::size_t start = std::min(result.Offset(), text.size());
    std::size_t end = start;
    while (end < text.size() && text[end] != '\0' &&
           std::strchr("0123456789+-.eE", text[end]) != nullptr) {
      ++end;
    }
    const std::size_t line_start = start == 0 ? 0 : text.rfind('\n', start - 1) + 1;
    throw MalformedText("line " + std::to_string(LineAt(text, start)) + ", column " +
                        std::to_string(start - line_start + 1) + ": the number " +
                        QuotedNumber(text.substr(start, end - start)) + " is too large");
  }
  const bool ended = result.Offset() >= text.size();
  throw MalformedText(
      NotJson(text, result.Offset(), ended ? "the text ends early" : Words(result.Code())));
}

int JsonMembers::Of(std::string_view name) {
  const auto at = std::find(names_.begin(), names_.end(), name);
  if (at == names_.end()) return kOther;
  const auto member = static_cast<int>(at - names_.begin());
  if (Has(member)) return kTwice;
  seen_ |= 1u << member;
  return member;
}

void JsonMembers::Twice(std::string_view place, std::string_view name, std::string_view text,
                        std::size_t offset) {
  throw MalformedText(std::string(place) + (place.empty() ? "" : ": ") + "the member " +
                      QuotedText(name) + " is given twice (line " +
                      std::to_string(LineAt(text, offset)) + ")");
}

std::size_t LineAt(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, std::min(offset, text.size()));
  return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

std::string QuotedText(std::string_view text) {
  // Cut between characters, never inside one; a text not UTF-8 is shown byte by byte.
  std::size_t cut = 0;
  std::size_t characters = 0;
  while (cut < text.size() && characters < kMostQuoted) {
    ++cut;
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
    ++characters;
  }
  std::string shown = JsonWriter().String(text.substr(0, cut)).Text();
  if (cut < text.size()) shown.insert(shown.size() - 1, "\u2026");
  return seemio::ShownMessage(shown);
}

std::string QuotedNumber(std::string_view text) {
  if (text.size() <= kMostQuoted) return std::string(text);
  return std::string(text.substr(0, kMostQuoted)) + "\u2026";
}

}  // namespace formats
