#include "formats/json_values.h"

#include "formats/json_writer.h"
#include "formats/scheme_fields.h"
#include "seemio/codes.h"

namespace formats {

Value ValueFromJson(const Field& field, const nlohmann::json& json, const std::string& place,
                    NumberRange range) {
  switch (field.type) {
    case FieldType::kSwitch:
    case FieldType::kChoice:
      if (!json.is_boolean()) throw MalformedText(place + ": true or false, not " + json.dump());
      return json.get<bool>();
    case FieldType::kNumber: {
      const std::int64_t low = range == NumberRange::kBytes ? 0 : field.min;
      const std::int64_t high = range == NumberRange::kBytes
                                    ? (field.size >= 2 ? 0xFFFF : 0xFF)
                                    : field.max;
      if (!json.is_number_integer() || json.get<std::int64_t>() < low ||
          json.get<std::int64_t>() > high) {
        throw MalformedText(place + ": a number from " + std::to_string(low) + " to " +
                            std::to_string(high) + ", not " + json.dump());
      }
      return json.get<std::int64_t>();
    }
    case FieldType::kColour:
      if (!json.is_string() || !ColourNamed(json.get<std::string>())) {
        throw MalformedText(place + ": a colour, \"#RRGGBB\" or one of the sixteen colours' "
                            "names, not " + json.dump());
      }
      return json.get<std::string>();
    case FieldType::kText: {
      if (!json.is_string()) throw MalformedText(place + ": a text, not " + json.dump());
      const std::optional<std::u32string> characters =
          seemio::Utf8ToCharacters(json.get<std::string>());
      if (range == NumberRange::kEditor && characters &&
          static_cast<std::int64_t>(characters->size()) > field.max) {
        throw MalformedText(place + ": a text of at most " + std::to_string(field.max) +
                            " characters, not " + std::to_string(characters->size()));
      }
      return json.get<std::string>();
    }
  }
  throw MalformedText(place + ": a value");
}

nlohmann::json JsonOf(const Value& value) {
  if (const bool* on = std::get_if<bool>(&value)) return *on;
  if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) return *number;
  return std::get<std::string>(value);
}

std::string JsonText(const Value& value) {
  JsonWriter json;
  if (const bool* on = std::get_if<bool>(&value)) {
    json.Bool(*on);
  } else if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
    json.Number(*number);
  } else {
    json.String(std::get<std::string>(value));
  }
  return json.Text();
}

nlohmann::json ParseJson(std::string_view text) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& error) {
    // Its own words name the line and column: "syntax error while parsing value - ...".
    throw MalformedText("the document is not JSON: " + seemio::ShownText(error.what()));
  }
}

}  // namespace formats
