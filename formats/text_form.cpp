#include "formats/text_form.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "formats/json_values.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "seemio/codes.h"

namespace formats {
namespace {

constexpr std::size_t kBytesPerLine = 16;

// The bits of a field's bytes that its value stands for: those WriteExact sets the same way
// over bytes of all zeros and of all ones. None where the file holds bytes the value cannot
// give back (an odd name area another program wrote), so those stay with the other bytes.
std::vector<std::uint8_t> ExactBits(const Format& format, const Field& field, const Value& value,
                                    std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> again(bytes.begin(), bytes.end());
  format.WriteExact(field, value, again);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) {
    return std::vector<std::uint8_t>(bytes.size(), 0);
  }
  std::vector<std::uint8_t> zeros(bytes.size(), 0x00);
  std::vector<std::uint8_t> ones(bytes.size(), 0xFF);
  format.WriteExact(field, value, zeros);
  format.WriteExact(field, value, ones);
  std::vector<std::uint8_t> mask(bytes.size());
  for (std::size_t i = 0; i < mask.size(); ++i) {
    mask[i] = static_cast<std::uint8_t>(~(zeros[i] ^ ones[i]));
  }
  return mask;
}

std::span<const std::uint8_t> FieldBytes(const seemio::TFileBuffer& buffer, const Field& field) {
  const auto all = buffer.Bytes();
  const std::size_t start = std::min(field.offset, all.size());
  return all.subspan(start, std::min(field.size, all.size() - start));
}

std::string Hex(std::size_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*zX", digits, value);
  return text;
}

std::string Text(const Format& format, std::span<const std::uint8_t> file,
                 const std::vector<Field>& fields, const std::vector<Value>& values,
                 std::span<const std::uint8_t> other) {
  std::string text = "{\n";
  text += "  \"kind\": " + JsonText(std::string(format.Name())) + ",\n";
  text += "  \"length\": " + std::to_string(file.size()) + ",\n";
  text += "  \"fields\": [";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields[i];
    JsonWriter line;
    line.BeginObject()
        .Field("key", field.key)
        .Field("label", field.label)
        .Field("offset", static_cast<unsigned long>(field.offset));
    if (!field.bits.empty()) {
      line.Key("bits").BeginArray();
      for (const int bit : field.bits) line.Number(bit);
      line.EndArray();
    } else {
      line.Field("size", static_cast<unsigned long>(field.size));
    }
    line.Key("value");
    line.Raw(JsonText(values[i]));
    line.EndObject();
    text += (i == 0 ? "\n    " : ",\n    ") + line.Text();
  }
  text += fields.empty() ? "],\n" : "\n  ],\n";
  text += "  \"other_bytes\": [";
  const int digits = file.size() > 0x10000 ? 5 : 4;
  for (std::size_t at = 0; at < other.size(); at += kBytesPerLine) {
    std::string line = Hex(at, digits) + ":";
    for (std::size_t i = at; i < std::min(at + kBytesPerLine, other.size()); ++i) {
      line += " " + Hex(other[i], 2);
    }
    text += (at == 0 ? "\n    \"" : ",\n    \"") + line + "\"";
  }
  text += other.empty() ? "]\n" : "\n  ]\n";
  return text + "}\n";
}

std::vector<std::uint8_t> OtherBytes(const nlohmann::json& lines, std::size_t length) {
  if (!lines.is_array()) throw MalformedText("other_bytes: a list of lines of hex bytes");
  std::vector<std::uint8_t> bytes;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string place = "other_bytes[" + std::to_string(n) + "]";
    if (!lines[n].is_string()) throw MalformedText(place + ": a line of hex bytes");
    const std::string line = lines[n].get<std::string>();
    const std::size_t colon = line.find(':');
    std::size_t offset = 0;
    try {
      offset = colon == std::string::npos ? std::string::npos : std::stoul(line.substr(0, colon), nullptr, 16);
    } catch (const std::exception&) {
      offset = std::string::npos;
    }
    if (offset != bytes.size()) {
      throw MalformedText(place + ": the line should begin with the offset " +
                          Hex(bytes.size(), 4) + ":");
    }
    for (std::size_t at = colon + 1; at < line.size();) {
      if (line[at] == ' ') {
        ++at;
        continue;
      }
      const std::string pair = line.substr(at, 2);
      if (pair.size() != 2 || pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw MalformedText(place + ": \"" + seemio::ShownText(pair) + "\" is not a hex byte");
      }
      bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
      at += 2;
    }
  }
  if (bytes.size() != length) {
    throw MalformedText("other_bytes: " + std::to_string(bytes.size()) +
                        " bytes, where length says " + std::to_string(length));
  }
  return bytes;
}

}  // namespace

std::string ExportText(const Format& format, std::span<const std::uint8_t> file) {
  const seemio::TFileBuffer buffer = format.BufferOf(file);
  const std::vector<Field> fields = format.Fields(buffer);
  std::vector<Value> values;
  values.reserve(fields.size());
  std::vector<std::uint8_t> other(file.begin(), file.end());
  for (const Field& field : fields) {
    values.push_back(format.Read(field, buffer));
    const std::span<const std::uint8_t> bytes = FieldBytes(buffer, field);
    const std::vector<std::uint8_t> mask = ExactBits(format, field, values.back(), bytes);
    for (std::size_t i = 0; i < mask.size() && field.offset + i < other.size(); ++i) {
      other[field.offset + i] &= static_cast<std::uint8_t>(~mask[i]);
    }
  }
  std::string text = Text(format, file, fields, values, other);
  // Whatever the fields cannot give back, the other bytes carry as they are.
  try {
    const Imported again = ImportText(text);
    if (std::equal(again.bytes.begin(), again.bytes.end(), file.begin(), file.end())) return text;
  } catch (const std::exception&) {
  }
  return Text(format, file, fields, values, file);
}

Imported ImportText(std::string_view text) {
  const nlohmann::json document = ParseJson(text);
  if (!document.is_object()) throw MalformedText("the document is not a JSON object");
  const auto member = [&](const char* name) -> const nlohmann::json& {
    if (!document.contains(name)) {
      throw MalformedText(std::string("the document has no \"") + name + "\"");
    }
    return document.at(name);
  };
  const nlohmann::json& kind = member("kind");
  const Format* format = kind.is_string() ? FormatNamed(kind.get<std::string>()) : nullptr;
  if (!format) throw MalformedText("kind: " + kind.dump() + " is no kind of file this program knows");
  const nlohmann::json& length = member("length");
  if (!length.is_number_unsigned() || length.get<std::uint64_t>() > format->Capacity()) {
    throw MalformedText("length: a number of bytes from 0 to " + std::to_string(format->Capacity()));
  }
  const std::vector<std::uint8_t> other =
      OtherBytes(member("other_bytes"), length.get<std::size_t>());
  if (const std::string refusal = format->Refusal(other); !refusal.empty()) {
    throw ConflictingText("the file " + refusal);
  }

  seemio::TFileBuffer buffer = format->BufferOf(other);
  const nlohmann::json& listed = member("fields");
  if (!listed.is_array()) throw MalformedText("fields: a list of fields");
  std::vector<std::pair<Field, Value>> wanted;
  std::map<std::string, std::size_t> seen;
  for (std::size_t n = 0; n < listed.size(); ++n) {
    const std::string place = "fields[" + std::to_string(n) + "]";
    const nlohmann::json& entry = listed[n];
    if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() ||
        !entry.contains("value")) {
      throw MalformedText(place + ": a field with a \"key\" and a \"value\"");
    }
    const std::string key = entry["key"].get<std::string>();
    const std::optional<Field> field = format->Find(key, buffer);
    if (!field || field->key != key) {
      throw MalformedText(place + ".key: a " + std::string(format->Name()) +
                          " file has no field \"" + seemio::ShownText(key) + "\"");
    }
    if (!seen.emplace(key, n).second) {
      throw MalformedText(place + ".key: \"" + key + "\" is listed twice");
    }
    wanted.emplace_back(*field, ValueFromJson(*field, entry["value"], place + ".value",
                                              NumberRange::kBytes));
  }
  // The other bytes, then every value that is not already what they give: written as the
  // bits it stands for, or, for a value that stands for none, as the editor would set it.
  for (const auto& [field, value] : wanted) {
    if (format->Read(field, buffer) == value) continue;
    const std::span<const std::uint8_t> now = FieldBytes(buffer, field);
    std::vector<std::uint8_t> bytes(now.begin(), now.end());
    format->WriteExact(field, value, bytes);
    buffer.Write(field.offset, bytes);
    if (format->Read(field, buffer) != value) format->Apply(field, value, buffer);
  }
  std::vector<std::uint8_t> file(buffer.Bytes().begin(),
                                 buffer.Bytes().begin() + static_cast<std::ptrdiff_t>(other.size()));
  // What the file says now is what the document says, field by field, or the values could
  // not stand together.
  const seemio::TFileBuffer result = format->BufferOf(file);
  std::string conflicts;
  for (const auto& [field, value] : wanted) {
    const Value now = format->Read(field, result);
    if (now == value) continue;
    if (!conflicts.empty()) conflicts += "; ";
    conflicts += "fields[" + std::to_string(seen[field.key]) + "] (" + field.key + ") is " +
                 JsonText(value) + " but the file would hold " + JsonText(now);
    if (field.offset >= file.size()) conflicts += ", as it lies " + BeyondEndOfFile(file.size());
  }
  if (!conflicts.empty()) throw ConflictingText(conflicts);
  return {format, std::move(file)};
}

}  // namespace formats
