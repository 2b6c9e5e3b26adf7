#pragma once

// Values of fields as JSON gives them, for the text form and for patches.

#include <string>

#include "formats/format.h"
#include "formats/json_reader.h"
#include "formats/json_writer.h"
#include "formats/text_form.h"

namespace formats {

// How far a number may range: over the field's bytes (a text form gives a file as it is) or
// over what the editor lets a user set (a patch makes a user's change).
enum class NumberRange { kBytes, kEditor };

// A value as JSON gives it, whatever field it is for: true or false, a whole number, a text.
// MalformedText names `place` followed by `member` for anything else. A text is moved out.
Value RawValue(const JsonValue& json, std::string_view place, std::string_view member = {});
Value RawValue(JsonValue&& json, std::string_view place, std::string_view member = {});
// The value a field can take: true or false for a check box, a number in its range for a
// number, a colour for a colour, a text of at most its characters for a name. MalformedText
// names `place` followed by `member` for any other.
Value FieldValue(const Field& field, const Value& value, std::string_view place,
                 std::string_view member, NumberRange range);
// Writes a value as JSON: true or false, a number, a text.
void WriteValue(JsonWriter& json, const Value& value);
// The JSON text of a value, as the text form and the patches print it.
std::string JsonText(const Value& value);

}  // namespace formats
