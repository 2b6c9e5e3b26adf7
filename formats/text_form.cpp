#include "formats/text_form.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "formats/json_values.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "seemio/codes.h"
#include "seemio/hex_digit.h"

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

constexpr char kDigits[] = "0123456789ABCDEF";

std::string Hex(std::size_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0 && value != 0; --i, value >>= 4) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  }
  for (; value != 0; value >>= 4) text.insert(text.begin(), kDigits[value & 0xF]);
  return text;
}

std::string Text(const Format& format, std::span<const std::uint8_t> file,
                 const std::vector<Field>& fields, const std::vector<Value>& values,
                 std::span<const std::uint8_t> other) {
  std::string text;
  // About a line of a hundred characters a field and three characters a byte: the text is
  // built in one block, not copied over as it grows.
  text.reserve(256 + fields.size() * 128 + other.size() * 3 + other.size() / kBytesPerLine * 16);
  text += "{\n  \"kind\": ";
  text += JsonText(std::string(format.Name()));
  text += ",\n  \"length\": ";
  text += std::to_string(file.size());
  text += ",\n  \"fields\": [";
  JsonWriter line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields[i];
    line.Clear();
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
    WriteValue(line, values[i]);
    line.EndObject();
    text += i == 0 ? "\n    " : ",\n    ";
    text += line.Text();
  }
  text += fields.empty() ? "],\n" : "\n  ],\n";
  text += "  \"other_bytes\": [";
  const int digits = file.size() > 0x10000 ? 5 : 4;
  for (std::size_t at = 0; at < other.size(); at += kBytesPerLine) {
    text += at == 0 ? "\n    \"" : "\",\n    \"";
    text += Hex(at, digits);
    text += ':';
    for (std::size_t i = at; i < std::min(at + kBytesPerLine, other.size()); ++i) {
      text += ' ';
      text += kDigits[other[i] >> 4];
      text += kDigits[other[i] & 0xF];
    }
  }
  text += other.empty() ? "]\n" : "\"\n  ]\n";
  text += "}\n";
  return text;
}

std::vector<std::uint8_t> OtherBytes(const JsonValue& lines, std::size_t length) {
  if (!lines.IsArray()) throw MalformedText("other_bytes: a list of lines of hex bytes");
  std::vector<std::uint8_t> bytes;
  for (std::size_t n = 0; n < lines.items.size(); ++n) {
    const std::string place = "other_bytes[" + std::to_string(n) + "]";
    if (!lines.items[n].IsString()) throw MalformedText(place + ": a line of hex bytes");
    const std::string& line = lines.items[n].text;
    const std::size_t colon = line.find(':');
    std::size_t offset =
        colon == 0 || colon == std::string::npos || colon > 8 ? std::string::npos : 0;
    for (std::size_t i = 0; offset != std::string::npos && i < colon; ++i) {
      const int digit = seemio::HexDigit(line[i]);
      offset = digit < 0 ? std::string::npos : offset * 16 + static_cast<std::size_t>(digit);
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
      const int high = seemio::HexDigit(line[at]);
      const int low = at + 1 < line.size() ? seemio::HexDigit(line[at + 1]) : -1;
      if (high < 0 || low < 0) {
        throw MalformedText(place + ": \"" + seemio::ShownText(line.substr(at, 2)) +
                            "\" is not a hex byte");
      }
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
      at += 2;
    }
  }
  if (bytes.size() != length) {
    throw MalformedText("other_bytes: " + std::to_string(bytes.size()) +
                        " bytes, where length says " + std::to_string(length));
  }
  return bytes;
}

// The file the other bytes and the values make: each value that is not already what the
// other bytes give is written as the bits it stands for, or, for a value that stands for
// none, as the editor would set it.
std::vector<std::uint8_t> Rebuild(const Format& format, std::span<const std::uint8_t> other,
                                  const std::vector<std::pair<Field, Value>>& wanted) {
  seemio::TFileBuffer buffer = format.BufferOf(other);
  for (const auto& [field, value] : wanted) {
    if (format.Read(field, buffer) == value) continue;
    const std::span<const std::uint8_t> now = FieldBytes(buffer, field);
    std::vector<std::uint8_t> bytes(now.begin(), now.end());
    format.WriteExact(field, value, bytes);
    buffer.Write(field.offset, bytes);
    if (format.Read(field, buffer) != value) format.Apply(field, value, buffer);
  }
  return std::vector<std::uint8_t>(
      buffer.Bytes().begin(), buffer.Bytes().begin() + static_cast<std::ptrdiff_t>(other.size()));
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
  // Whatever the fields cannot give back, the other bytes carry as they are.
  std::vector<std::pair<Field, Value>> wanted;
  wanted.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) wanted.emplace_back(fields[i], values[i]);
  const std::vector<std::uint8_t> again = Rebuild(format, other, wanted);
  if (!std::equal(again.begin(), again.end(), file.begin(), file.end())) {
    other.assign(file.begin(), file.end());
  }
  return Text(format, file, fields, values, other);
}

Imported ImportText(std::string_view text) {
  const JsonValue document = ParseJson(text);
  if (!document.IsObject()) throw MalformedText("the document is not a JSON object");
  const auto member = [&](const char* name) -> const JsonValue& {
    const JsonValue* value = document.Find(name);
    if (!value) throw MalformedText(std::string("the document has no \"") + name + "\"");
    return *value;
  };
  const JsonValue& kind = member("kind");
  const Format* format = kind.IsString() ? FormatNamed(kind.text) : nullptr;
  if (!format) {
    throw MalformedText("kind: " + kind.Shown() + " is no kind of file this program knows");
  }
  const JsonValue& length = member("length");
  if (!length.IsInteger() || length.integer < 0 ||
      static_cast<std::uint64_t>(length.integer) > format->Capacity()) {
    throw MalformedText("length: a number of bytes from 0 to " +
                        std::to_string(format->Capacity()));
  }
  const std::vector<std::uint8_t> other =
      OtherBytes(member("other_bytes"), static_cast<std::size_t>(length.integer));
  if (const std::string refusal = format->Refusal(other); !refusal.empty()) {
    throw ConflictingText("the file " + refusal);
  }

  seemio::TFileBuffer buffer = format->BufferOf(other);
  const JsonValue& listed = member("fields");
  if (!listed.IsArray()) throw MalformedText("fields: a list of fields");
  std::vector<std::pair<Field, Value>> wanted;
  std::map<std::string, std::size_t> seen;
  for (std::size_t n = 0; n < listed.items.size(); ++n) {
    const std::string place = "fields[" + std::to_string(n) + "]";
    const JsonValue& entry = listed.items[n];
    const JsonValue* key_value = entry.Find("key");
    const JsonValue* value = entry.Find("value");
    if (!entry.IsObject() || !key_value || !key_value->IsString() || !value) {
      throw MalformedText(place + ": a field with a \"key\" and a \"value\"");
    }
    const std::string& key = key_value->text;
    const std::optional<Field> field = format->Find(key, buffer);
    if (!field || field->key != key) {
      throw MalformedText(place + ".key: a " + std::string(format->Name()) +
                          " file has no field \"" + seemio::ShownText(key) + "\"");
    }
    if (!seen.emplace(key, n).second) {
      throw MalformedText(place + ".key: \"" + key + "\" is listed twice");
    }
    wanted.emplace_back(*field, FieldValue(*field, RawValue(*value, place, ".value"), place,
                                           ".value", NumberRange::kBytes));
  }
  std::vector<std::uint8_t> file = Rebuild(*format, other, wanted);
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
