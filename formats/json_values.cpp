/*
 * Converts between JSON items and the values fields hold. Taken turns one item into a bool, an
 * integer or a text, or into words naming what stood there instead, and NotAValue makes an error
 * from such words. FieldValue checks a value against its field's type and range, and hands it
 * back, a list's number becoming its label where it has one. WriteValue goes the other way;
 * JsonText and QuotedValue build on it. Nothing is kept between calls, and a refused value leaves
 * as MalformedText.
 */
#include "formats/json_values.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "formats/codecs.h"
#include "formats/json_stream.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "formats/scheme_fields.h"
#include "seemio/codes.h"

namespace formats {

namespace {

// The place a message names, put together only when there is a message.
std::string Place(std::string_view place, std::string_view member) {
  // Joined without a separator, so `member` brings its own: "fields[3]" and ".value" give
  // "fields[3].value".
  std::string text(place);
  text += member;
  return text;
}

}  // namespace

// Exactly one part of the result carries meaning: `value` when a field could hold the item,
// otherwise `other`.
TakenValue Taken(const JsonItem& item) {
  switch (item.type) {
    case JsonItem::Type::kBool:
      return {item.boolean, {}};
    case JsonItem::Type::kInteger:
      return {item.integer, {}};
    case JsonItem::Type::kString:
      // Copied, because the item's text is valid only during the event.
      return {std::string(item.text), {}};
    case JsonItem::Type::kNumber:
      return {std::nullopt, QuotedNumber(item.text)};
    case JsonItem::Type::kArray:
      return {std::nullopt, "a list"};
    case JsonItem::Type::kObject:
      return {std::nullopt, "an object"};
    case JsonItem::Type::kNull:
      break;
  }
  return {std::nullopt, "null"};
}

MalformedText NotAValue(std::string_view place, std::string_view other) {
  return MalformedText(std::string(place) + ": true, false, a whole number or a text, not " +
                       std::string(other));
}

Value FieldValue(const Field& field, const Value& value, std::string_view at,
                 std::string_view member, NumberRange range) {
  // Both lambdas run only on the way to a throw, so an accepted value costs no message text.
  const auto shown = [&] { return QuotedValue(value); };
  const auto place = [&] { return Place(at, member); };
  switch (field.type) {
    case FieldType::kSwitch:
    case FieldType::kChoice:
      if (!std::holds_alternative<bool>(value)) {
        throw MalformedText(place() + ": true or false, not " + shown());
      }
      return value;
    case FieldType::kNumber: {
      // For a field of 10 to 20, the value 30 passes as kBytes (0 to 255) and is refused as
      // kEditor.
      const std::int64_t low = range == NumberRange::kBytes ? 0 : field.min;
      const std::int64_t high = range == NumberRange::kBytes ? 0xFF : field.max;
      if (!std::holds_alternative<std::int64_t>(value) || std::get<std::int64_t>(value) < low ||
          std::get<std::int64_t>(value) > high) {
        throw MalformedText(place() + ": a number from " + std::to_string(low) + " to " +
                            std::to_string(high) + ", not " + shown());
      }
      return value;
    }
    case FieldType::kColour:
      if (!std::holds_alternative<std::string>(value) ||
          !ColourNamed(std::get<std::string>(value))) {
        throw MalformedText(place() +
                            ": a colour, \"#RRGGBB\" or one of the sixteen colours' "
                            "names, not " +
                            shown());
      }
      return value;
    case FieldType::kText: {
      if (!std::holds_alternative<std::string>(value)) {
        throw MalformedText(place() + ": a text, not " + shown());
      }
      // Characters, counted as the bytes that begin one.
      const std::string& text = std::get<std::string>(value);
      // A UTF-8 continuation byte has the form 10xxxxxx and is left out: "é" is C3 A9, A9 & C0 is
      // 80, so it counts as one character.
      const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      });
      // Under kBytes the length is not checked here, so a caller reading a file's text form gets a
      // longer text back unchanged.
      if (range == NumberRange::kEditor && characters > field.max) {
        throw MalformedText(place() + ": a text of at most " + std::to_string(field.max) +
                            " characters, not " + std::to_string(characters));
      }
      return value;
    }
    case FieldType::kList: {
      // A labelled value by its label, as the file's listing gives it; any byte by its number.
      if (const std::string* text = std::get_if<std::string>(&value)) {
        // An unknown label falls through to the throw below.
        if (ChoiceByte(field, *text)) return value;
      } else if (const std::int64_t* number = std::get_if<std::int64_t>(&value);
                 number && *number >= 0 && *number <= 255) {
        const auto byte = static_cast<std::uint8_t>(*number);
        // With a choice 3 labelled "Loud", the number 3 comes back as the text "Loud", under
        // either range. A byte without a label stays a number, and only under kBytes.
        if (const std::string* label = ChoiceLabel(field, byte)) return *label;
        if (range == NumberRange::kBytes) return value;
      }
      throw MalformedText(place() + ": one of the labels of " + field.key +
                          (range == NumberRange::kBytes ? " or a number from 0 to 255" : "") +
                          ", not " + shown());
    }
  }
  // Every case above returns or throws, so only a type without a case gets here.
  throw MalformedText(place() + ": a value");
}

void WriteValue(JsonWriter& json, const Value& value) {
  if (const bool* on = std::get_if<bool>(&value)) {
    json.Bool(*on);
  } else if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
    json.Number(*number);
  } else {
    json.String(std::get<std::string>(value));
  }
}

std::string JsonText(const Value& value) {
  JsonWriter json;
  WriteValue(json, value);
  return json.Text();
}

std::string QuotedValue(const Value& value) {
  // A text goes through QuotedText, which cuts a long one; the other values are short enough to
  // print whole.
  if (const std::string* text = std::get_if<std::string>(&value)) return QuotedText(*text);
  return JsonText(value);
}

std::size_t LargestCapacity() {
  // Stays 0 if there are no formats.
  std::size_t most = 0;
  for (const Format* format : AllFormats()) most = std::max(most, format->Capacity());
  return most;
}

}  // namespace formats
