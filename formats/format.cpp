#include "formats/format.h"

#include "seemio/codes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <variant>

namespace formats {

bool SameFileName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string BeyondEndOfFile(std::size_t length) {
  return "beyond the end of this " + std::to_string(length) + "-byte file";
}

std::string RequireInFile(std::size_t offset, std::size_t length) {
  if (offset < length) return {};
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%zX", offset);
  return "cannot change byte " + std::to_string(offset) + " (" + hex + "): it lies " +
         BeyondEndOfFile(length);
}

std::string CodesTextRefusal(std::string_view utf8, std::int64_t max) {
  std::string codes;
  try {
    codes = seemio::Utf8ToCodes(utf8, "it");
  } catch (const seemio::CodesError& error) {
    return std::string(error.what()).substr(3);  // after "it "
  }
  if (static_cast<std::int64_t>(codes.size()) > max) {
    return "has " + std::to_string(codes.size()) + " characters; it holds at most " +
           std::to_string(max);
  }
  return {};
}

std::optional<std::string> TextCodes(const Value& value) {
  if (!std::holds_alternative<std::string>(value)) return std::nullopt;
  try {
    return seemio::Utf8ToCodes(std::get<std::string>(value), "The text");
  } catch (const seemio::CodesError&) {
    return std::nullopt;
  }
}

// A file shorter than its kind's files: the fields past its end are not in it.
std::vector<Finding> ShortFile(const Format& format, std::span<const std::uint8_t> file,
                               std::size_t usual) {
  if (file.size() >= usual) return {};
  const seemio::TFileBuffer buffer = format.BufferOf(file);
  std::size_t missing = 0;
  for (const Field& field : format.Fields(buffer)) missing += field.offset >= file.size();
  return {{Severity::kWarning, "",
           "The file is " + std::to_string(file.size()) + " bytes; files of this kind hold " +
               std::to_string(usual) + " or more, so " + std::to_string(missing) + " of its " +
               std::to_string(format.Fields(buffer).size()) + " fields " +
               (missing == 1 ? "lies" : "lie") + " past its end and cannot be changed"}};
}

std::string CouldNotRead(std::string_view shown_path, std::string_view reason) {
  return "Could not read " + std::string(shown_path) + ": " + std::string(reason);
}

std::string Format::LimitText() const {
  return "this editor opens files of at most " + std::to_string(Capacity()) + " bytes";
}

std::string Format::Refusal(std::span<const std::uint8_t> /*file*/) const { return {}; }

bool Format::Owns(std::string_view file_name) const {
  const std::vector<std::string_view> names = FileNames();
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view name) { return SameFileName(name, file_name); });
}

std::vector<std::uint8_t> Format::Image(std::span<const std::uint8_t> file) const {
  return {file.begin(), file.end()};
}

std::optional<Field> Format::Find(std::string_view name, const seemio::TFileBuffer& buffer) const {
  for (Field& field : Fields(buffer)) {
    if (field.key == name || (!field.control.empty() && field.control == name) ||
        (!field.caption.empty() && field.caption == name)) {
      return std::move(field);
    }
  }
  return std::nullopt;
}

std::string Format::Refuse(const Field& field, const Value& value) const {
  const bool boolean = std::holds_alternative<bool>(value);
  const bool number = std::holds_alternative<std::int64_t>(value);
  const bool text = std::holds_alternative<std::string>(value);
  switch (field.type) {
    case FieldType::kSwitch:
      if (!boolean) return "is on or off";
      break;
    case FieldType::kChoice:
      if (!boolean) return "is selected or not";
      if (!std::get<bool>(value)) return "is a radio button: choose the other one";
      break;
    case FieldType::kNumber:
      if (!number || std::get<std::int64_t>(value) < field.min ||
          std::get<std::int64_t>(value) > field.max) {
        return "runs from " + std::to_string(field.min) + " to " + std::to_string(field.max);
      }
      break;
    case FieldType::kColour:
      if (!text) return "is a colour, #RRGGBB or a colour's name";
      break;
    case FieldType::kText:
      if (!text) return "is a text";
      break;
  }
  return {};
}

std::string Format::Reach(const Field& field, const Value& /*value*/,
                          const seemio::TFileBuffer& buffer) const {
  return RequireInFile(field.offset, buffer.Length());
}

std::vector<Finding> Format::KindFindings(std::span<const std::uint8_t> /*file*/) const {
  return {};
}

void Format::WriteExact(const Field& /*field*/, const Value& /*value*/,
                        std::span<std::uint8_t> /*bytes*/) const {}

std::string Format::Apply(const Field& field, const Value& value,
                          seemio::TFileBuffer& buffer) const {
  if (std::string refusal = Refuse(field, value); !refusal.empty()) return refusal;
  // A field given the value it holds is not changed: a name kept as it is keeps the bytes
  // after its zero too, and a control past the end of a short file may be set to what it
  // shows.
  if (Read(field, buffer) == value) return {};
  if (std::string refusal = Reach(field, value, buffer); !refusal.empty()) return refusal;
  Write(field, value, buffer);
  return {};
}

seemio::TFileBuffer Format::BufferOf(std::span<const std::uint8_t> file) const {
  seemio::TFileBuffer buffer(Capacity());
  const std::vector<std::uint8_t> image = Image(file.first(std::min(file.size(), Capacity())));
  buffer.Assign(image);
  return buffer;
}

}  // namespace formats
