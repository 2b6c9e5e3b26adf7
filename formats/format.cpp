#include "formats/format.h"

#include "seemio/codes.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <variant>

namespace formats {

bool SameFileName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && seemio::FoldedFileName(a) == seemio::FoldedFileName(b);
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

std::string ByteOutsideBuffer(std::size_t capacity, std::size_t offset) {
  if (offset < capacity) return {};
  char last[24];
  std::snprintf(last, sizeof last, "%zX", capacity - 1);
  return "lies beyond the " + std::to_string(capacity) + "-byte buffer, which holds offsets 0 to " +
         last;
}

std::string HoldsAtMost(std::size_t characters, std::size_t most) {
  return "has " + std::to_string(characters) + " characters; it holds at most " +
         std::to_string(most);
}

std::string CodesTextRefusal(std::string_view utf8, std::int64_t max) {
  std::string codes;
  try {
    codes = seemio::Utf8ToCodes(utf8, "it");
  } catch (const seemio::CodesError& error) {
    return std::string(error.what()).substr(3);  // after "it "
  }
  if (static_cast<std::int64_t>(codes.size()) > max) {
    return HoldsAtMost(codes.size(), static_cast<std::size_t>(max));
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
  // A kind of fixed fields has them in its description; only a menu's depend on the file.
  std::vector<Field> of_file;
  if (format.Description().fields.empty()) of_file = format.Fields(format.BufferOf(file));
  const std::vector<Field>& fields = of_file.empty() ? format.Description().fields : of_file;
  const auto missing = std::count_if(fields.begin(), fields.end(), [&](const Field& field) {
    return field.offset + field.size > file.size();
  });
  return {{Severity::kWarning, "",
           "The file is " + std::to_string(file.size()) + " bytes; files of this kind hold " +
               std::to_string(usual) + " or more, so " + std::to_string(missing) + " of its " +
               std::to_string(fields.size()) + " fields " + (missing == 1 ? "lies" : "lie") +
               " past its end and cannot be changed"}};
}

std::string CouldNotRead(std::string_view shown_path, std::string_view reason) {
  return "Could not read " + std::string(shown_path) + ": " + std::string(reason);
}

// -- Codec defaults.

std::string Codec::Refuse(const Field& /*field*/, const Value& /*value*/) const { return {}; }

std::string Codec::Reach(const Field& field, const Value& /*value*/, std::size_t length) const {
  return RequireInFile(field.offset, length);
}

void Codec::WriteExact(const Field& /*field*/, const Value& /*value*/,
                       std::span<std::uint8_t> /*bytes*/) const {}

bool Codec::In(const Field& field, std::size_t length) const { return field.offset < length; }

std::string Codec::RefuseHeld(const Field& /*field*/, const Value& /*value*/) const { return {}; }

void Codec::Carry(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const {
  Write(field, value, buffer);
}

// -- The kind, over its description.

Format::Format(KindDescription description) : d_(std::move(description)) {}

void Format::Arrange() const {
  // The editor's order: columns left to right, frames top to bottom, then the controls of a
  // frame top to bottom; a field of no frame keeps its place.
  const auto place = [&](const Field& field) {
    for (const FieldGroup& group : d_.groups) {
      if (group.caption == field.group) return std::tuple(group.column, group.row, field.order);
    }
    return std::tuple(0, 0, 0);
  };
  // Places are worked out once, and the fields copied once into their order.
  std::vector<std::pair<std::tuple<int, int, int>, std::size_t>> places;
  places.reserve(d_.fields.size());
  for (std::size_t i = 0; i < d_.fields.size(); ++i) places.emplace_back(place(d_.fields[i]), i);
  std::stable_sort(places.begin(), places.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  screen_order_.reserve(places.size());
  for (const auto& [ignored, index] : places) screen_order_.push_back(d_.fields[index]);
  for (std::size_t i = 0; i < screen_order_.size(); ++i) {
    const Field& field = screen_order_[i];
    for (const std::string* name : {&field.key, &field.control, &field.caption}) {
      if (!name->empty()) names_.emplace(*name, i);
    }
  }
}

const std::vector<Field>& Format::ScreenOrder() const {
  std::call_once(arranged_, [this] { Arrange(); });
  return screen_order_;
}

std::vector<std::string_view> Format::FileNames() const {
  return {d_.file_names.begin(), d_.file_names.end()};
}

std::string Format::LimitText() const {
  if (!d_.limit_text.empty()) return d_.limit_text;
  return "this editor opens files of at most " + std::to_string(Capacity()) + " bytes";
}

std::string Format::Refusal(std::span<const std::uint8_t> /*file*/) const { return {}; }

bool Format::Owns(std::string_view file_name) const {
  return std::any_of(d_.file_names.begin(), d_.file_names.end(),
                     [&](const std::string& name) { return SameFileName(name, file_name); });
}

std::vector<std::uint8_t> Format::Image(std::span<const std::uint8_t> file) const {
  if (!d_.completes_from_blank) return {file.begin(), file.end()};
  std::vector<std::uint8_t> image = Blank();
  std::copy_n(file.begin(), std::min(file.size(), image.size()), image.begin());
  return image;
}

std::vector<Field> Format::Fields(const seemio::TFileBuffer& /*buffer*/) const {
  return ScreenOrder();
}

std::vector<Field> Format::ListedFields(const seemio::TFileBuffer& buffer) const {
  if (d_.fields.empty()) return Fields(buffer);
  return d_.fields;
}

bool Format::HasKey(std::string_view key) const {
  const std::vector<Field>& fields = ScreenOrder();
  const auto at = names_.find(key);
  return at != names_.end() && fields[at->second].key == key;
}

std::optional<Field> Format::Find(std::string_view name,
                                  const seemio::TFileBuffer& /*buffer*/) const {
  // The fields of a kind that does not list them by file are its description's.
  const std::vector<Field>& fields = ScreenOrder();
  const auto at = names_.find(name);
  if (at == names_.end()) return std::nullopt;
  return fields[at->second];
}

Value Format::Read(const Field& field, const seemio::TFileBuffer& buffer) const {
  return field.codec->Read(field, buffer);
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
    case FieldType::kList:
      if (!text && !number) return "is one of its labels or their numbers";
      break;
  }
  return field.codec->Refuse(field, value);
}

std::string Format::RefuseHeld(const Field& field, const Value& value) const {
  switch (field.type) {
    case FieldType::kSwitch:
    case FieldType::kChoice:
      if (!std::holds_alternative<bool>(value)) return "is on or off";
      break;
    case FieldType::kNumber: {
      // Whatever its bytes hold, also beyond what the editor sets.
      const std::int64_t most =
          field.size >= 7 ? INT64_MAX : (std::int64_t{1} << (8 * field.size)) - 1;
      if (!std::holds_alternative<std::int64_t>(value) || std::get<std::int64_t>(value) < 0 ||
          std::get<std::int64_t>(value) > most) {
        return "runs from 0 to " + std::to_string(most) + " in a file";
      }
      break;
    }
    case FieldType::kColour:
    case FieldType::kText:
      if (!std::holds_alternative<std::string>(value)) {
        return field.type == FieldType::kText ? "is a text"
                                              : "is a colour, #RRGGBB or a colour's name";
      }
      if (field.type == FieldType::kColour) return field.codec->Refuse(field, value);
      break;
    case FieldType::kList:
      if (!std::holds_alternative<std::string>(value) &&
          !std::holds_alternative<std::int64_t>(value)) {
        return "is one of its labels or a number from 0 to 255";
      }
      break;
  }
  return field.codec->RefuseHeld(field, value);
}

void Format::Carry(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const {
  // The bytes past the end of the file are no patch's: what the field would write there is
  // put back, so a short file keeps what the buffer held beyond it.
  const std::size_t length = buffer.Length();
  const std::size_t end = std::min(field.offset + field.size, buffer.Capacity());
  std::vector<std::uint8_t> beyond;
  const std::size_t from = std::max(field.offset, length);
  if (end > from)
    beyond.assign(buffer.Bytes().begin() + static_cast<std::ptrdiff_t>(from),
                  buffer.Bytes().begin() + static_cast<std::ptrdiff_t>(end));
  field.codec->Carry(field, value, buffer);
  if (!beyond.empty()) buffer.Write(from, beyond);
}

std::uint8_t Format::WrittenBits(const Field& field) const {
  if (field.bits.empty()) return 0xFF;
  std::uint8_t bits = 0;
  for (const int bit : field.bits) bits |= static_cast<std::uint8_t>(1u << bit);
  return bits;
}

std::string Format::Reach(const Field& field, const Value& value,
                          const seemio::TFileBuffer& buffer) const {
  return field.codec->Reach(field, value, buffer.Length());
}

std::string Format::Apply(const Field& field, const Value& value,
                          seemio::TFileBuffer& buffer) const {
  if (std::string refusal = Refuse(field, value); !refusal.empty()) return refusal;
  // A field given the value it holds is not changed: a name kept as it is keeps the bytes
  // after its zero too, and a control past the end of a short file may be set to what it
  // shows.
  if (Read(field, buffer) == value) return {};
  if (std::string refusal = Reach(field, value, buffer); !refusal.empty()) return refusal;
  field.codec->Write(field, value, buffer);
  return {};
}

void Format::WriteExact(const Field& field, const Value& value,
                        std::span<std::uint8_t> bytes) const {
  field.codec->WriteExact(field, value, bytes);
}

std::optional<seemio::Change> Format::FieldChange(const Field& field,
                                                  const seemio::TFileBuffer& before,
                                                  const seemio::TFileBuffer& after) const {
  Value was = Read(field, before);
  Value is = Read(field, after);
  if (was == is) return std::nullopt;
  return seemio::Change{field.label,
                        field.offset,
                        field.bits.empty() ? std::nullopt : std::optional<int>(field.bits.front()),
                        std::move(was),
                        std::move(is),
                        field.key,
                        field.bits};
}

std::vector<seemio::Change> Format::Differences(std::span<const std::uint8_t> before,
                                                std::span<const std::uint8_t> after) const {
  // Fields read the buffer as the editor does, so a field past the end of a shorter file
  // shows what a fresh buffer holds there; a field only one file holds is left to the length
  // row.
  const seemio::TFileBuffer old_buffer = BufferOf(before);
  const seemio::TFileBuffer new_buffer = BufferOf(after);
  const std::size_t common = std::min(old_buffer.Length(), new_buffer.Length());
  std::vector<seemio::Change> changes;
  // The old bytes with each changed field carried in as a patch carries it, and the bits of
  // each byte those fields may have written.
  seemio::TFileBuffer carried = old_buffer;
  std::vector<std::uint8_t> written(common, 0);
  for (const Field& field : Fields(common == new_buffer.Length() ? new_buffer : old_buffer)) {
    if (!field.codec->In(field, common)) continue;
    std::optional<seemio::Change> change = FieldChange(field, old_buffer, new_buffer);
    if (!change) continue;
    Carry(field, change->after, carried);
    const std::uint8_t bits = WrittenBits(field);
    for (std::size_t at = field.offset; at < std::min(field.offset + field.size, common); ++at) {
      written[at] |= bits;
    }
    changes.push_back(std::move(*change));
  }
  // What the field rows leave otherwise than the new bytes: a byte a field wrote is given
  // whole, from its old value to its new; a bit no changed field writes, by itself.
  const auto old_bytes = old_buffer.Bytes();
  const auto new_bytes = new_buffer.Bytes();
  const auto carried_bytes = carried.Bytes();
  for (std::size_t at = 0; at < common; ++at) {
    if (old_bytes[at] == new_bytes[at] && carried_bytes[at] == new_bytes[at]) continue;
    const auto touched =
        static_cast<std::uint8_t>(written[at] | (carried_bytes[at] ^ old_bytes[at]));
    const auto left = static_cast<std::uint8_t>(carried_bytes[at] ^ new_bytes[at]);
    if ((left & touched) != 0) {
      changes.push_back(seemio::ByteChange(at, old_bytes[at], new_bytes[at]));
      continue;
    }
    seemio::AddBitRows(changes, at, old_bytes[at], new_bytes[at], left);
  }
  if (auto length = seemio::LengthChange(before.size(), after.size())) changes.push_back(*length);
  return changes;
}

std::vector<Finding> Format::KindFindings(std::span<const std::uint8_t> file) const {
  // A record of one size says so; a kind of fixed offsets, how many of its fields a short
  // file lacks.
  if (d_.fixed_size) {
    if (file.size() == *d_.fixed_size) return {};
    return {{Severity::kWarning, "",
             "The file is " + std::to_string(file.size()) + " bytes; this record is " +
                 std::to_string(*d_.fixed_size) + " bytes"}};
  }
  std::size_t usual = d_.size;
  if (usual == 0) {
    for (const Field& field : d_.fields) usual = std::max(usual, field.offset + 1);
  }
  return ShortFile(*this, file, usual);
}

seemio::TFileBuffer Format::BufferOf(std::span<const std::uint8_t> file) const {
  seemio::TFileBuffer buffer(Capacity());
  const std::vector<std::uint8_t> image = Image(file.first(std::min(file.size(), Capacity())));
  buffer.Assign(image);
  return buffer;
}

}  // namespace formats
