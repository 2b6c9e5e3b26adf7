#pragma once

// Values of fields as JSON gives them, for the text form and for patches.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "formats/format.h"
#include "formats/json_stream.h"
#include "formats/json_writer.h"
#include "formats/text_form.h"

namespace formats {

// How far a number may range: over the field's bytes (a text form gives a file as it is) or
// over what the editor lets a user set (a patch makes a user's change).
enum class NumberRange { kBytes, kEditor };

// A member's value as a reader takes it from the document: one a field can hold (true or
// false, a whole number, a text), or, for any other, the words a message names it by ("null",
// "a list", "an object", a number as written).
struct TakenValue {
  std::optional<Value> value;
  std::string other;
};
TakenValue Taken(const JsonItem& item);
// "PLACE: true, false, a whole number or a text, not OTHER".
MalformedText NotAValue(std::string_view place, std::string_view other);
// The value a field can take: true or false for a check box, a number in its range for a
// number, a colour for a colour, a text of at most its characters for a name. MalformedText
// names `place` followed by `member` for any other.
Value FieldValue(const Field& field, const Value& value, std::string_view place,
                 std::string_view member, NumberRange range);
// Writes a value as JSON: true or false, a number, a text.
void WriteValue(JsonWriter& json, const Value& value);
// The JSON text of a value, as the text form and the patches print it.
std::string JsonText(const Value& value);
// The JSON text of a value a document gave, cut as a message quotes the document.
std::string QuotedValue(const Value& value);

// The largest file of any kind. No kind has more fields than its largest file has bytes.
std::size_t LargestCapacity();

}  // namespace formats
