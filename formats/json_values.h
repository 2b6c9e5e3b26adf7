#pragma once

// Values of fields as JSON gives them, for the text form and for patches.

#include <nlohmann/json.hpp>

#include <string>

#include "formats/format.h"
#include "formats/text_form.h"

namespace formats {

// How far a number may range: over the field's bytes (a text form gives a file as it is) or
// over what the editor lets a user set (a patch makes a user's change).
enum class NumberRange { kBytes, kEditor };

// A field's value from JSON: true or false for a check box, a number for a number, a text
// for a colour or a name. MalformedText names `place` for any other.
Value ValueFromJson(const Field& field, const nlohmann::json& json, const std::string& place,
                    NumberRange range);
// A value as JSON writes it.
nlohmann::json JsonOf(const Value& value);
// The JSON text of a value, as the text form and the patches print it.
std::string JsonText(const Value& value);

// Parses a document, or throws MalformedText: "the document is not JSON: ...".
nlohmann::json ParseJson(std::string_view text);

}  // namespace formats
