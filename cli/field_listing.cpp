/*
 * Renders the listed fields of a document as plain lines or as one JSON object. FieldsText walks
 * the fields once and hands each, with its value and the raw byte at its offset, to Line or Json.
 * Those two choose a layout by the kind of control: check boxes and radio buttons, sliders, or
 * anything else. PrintFields sends the finished text to standard output.
 */
#include "cli/field_listing.h"

#include <cstdio>
#include <string>
#include <variant>

#include "cli/cli_common.h"
#include "formats/json_values.h"
#include "seemio/codes.h"

namespace cli {
namespace {

using formats::ControlKind;
using formats::Field;

bool IsButton(const Field& field) {
  return field.control_kind == ControlKind::kCheckBox || field.control_kind == ControlKind::kRadio;
}

std::string BitsText(const Field& field) {
  std::string text;
  // The separator goes in front of a number only once there is text before it, so bits 4, 5 and 7
  // give "4, 5, 7" and an empty list gives an empty string.
  for (const int bit : field.bits) text += (text.empty() ? "" : ", ") + std::to_string(bit);
  return text;
}

std::string ValueText(const formats::Value& value) {
  return seemio::ShownText(seemio::ValueText(value));
}

std::string Line(const Field& field, const formats::Value& value, unsigned byte) {
  const std::string offset = std::to_string(field.offset);
  if (IsButton(field)) {
    // A button's value must be a bool; std::get throws for any other type. Json relies on the same
    // rule for "checked".
    const bool on = std::get<bool>(value);
    const std::string mark =
        field.control_kind == ControlKind::kRadio ? (on ? "(*)" : "( )") : Mark(on);
    // A button without bits stands for a whole byte, so its raw value is shown in place of bit
    // numbers.
    const std::string place = field.bits.empty()
                                  ? "offset " + offset + ", value " + std::to_string(byte)
                                  : "byte " + offset + ", bit " + BitsText(field);
    return mark + " " + field.control + "  " + seemio::ShownText(field.screen_caption) + "  (" +
           place + ")";
  }
  if (field.control_kind == ControlKind::kSlider) {
    return std::to_string(field.order) + " " + seemio::ShownText(field.screen_caption) + " " +
           ValueText(value) + "  (offset " + offset + ")";
  }
  // Caption and value are joined with nothing between them, unlike the slider line above, so any
  // space has to come from the caption.
  return seemio::ShownText(field.screen_caption) + ValueText(value) + "  (offset " + offset + ")";
}

void Json(JsonWriter& json, const Field& field, const formats::Value& value, unsigned byte) {
  json.BeginObject().Field("key", field.key);
  if (field.control_kind == ControlKind::kSlider) {
    json.Field("row", field.order)
        .Field("offset", static_cast<unsigned long>(field.offset))
        .Field("label", field.screen_caption)
        .Key("value");
    formats::WriteValue(json, value);
    json.EndObject();
    return;
  }
  json.Field("control", field.control).Field("caption", field.screen_caption);
  // The layouts use different keys: a button made of bits has "byte" and "bits", one that owns a
  // whole byte has "offset" and "value".
  if (IsButton(field) && !field.bits.empty()) {
    json.Field("byte", static_cast<unsigned long>(field.offset)).Key("bits").BeginArray();
    for (const int bit : field.bits) json.Number(bit);
    json.EndArray().Field("checked", std::get<bool>(value));
  } else if (IsButton(field)) {
    // The raw byte is given beside the state because the state alone hides it: a start-up option
    // is ticked only at 1, so 0 and 2 both read as unchecked.
    json.Field("offset", static_cast<unsigned long>(field.offset))
        .Field("value", byte)
        .Field("checked", std::get<bool>(value));
  } else {
    json.Field("offset", static_cast<unsigned long>(field.offset)).Key("value");
    formats::WriteValue(json, value);
  }
  json.EndObject();
}

}  // namespace

// `listing` names the array in the JSON form and is ignored in the plain one.
std::string FieldsText(const formats::Document& document, std::string_view listing, bool as_json) {
  const seemio::TFileBuffer& buffer = document.Buffer();
  JsonWriter json;
  std::string text;
  if (as_json) {
    json.BeginObject().Field("length", buffer.Length()).Key(std::string(listing)).BeginArray();
  }
  for (const Field& field : document.Kind().ListedFields(buffer)) {
    const formats::Value value = document.Get(field);
    const unsigned byte = buffer.At(field.offset);
    if (as_json) {
      Json(json, field, value, byte);
    } else {
      text += Line(field, value, byte) + '\n';
    }
  }
  // The array and the outer object opened before the loop are closed here, so a document with no
  // listed fields still gives complete JSON with an empty array.
  if (as_json) text = json.EndArray().EndObject().Text() + '\n';
  return text;
}

void PrintFields(const formats::Document& document, std::string_view listing, bool as_json) {
  const std::string text = FieldsText(document, listing, as_json);
  // The text already ends its lines, so it is written by length with nothing added.
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace cli
