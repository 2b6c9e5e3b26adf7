// Every kind of file through its format, as the editor and seemtool both use it. The first
// byte picks the kind, the rest is the file. A file the kind takes (no refusal, within its
// capacity) loads into a document, and then:
// - every field set to the value it shows changes no byte, or is refused only where the
//   value could never be set (a number or a text read beyond the field's range, a radio button
//   asked to be unselected) or the field lies beyond the end of the file; a text field is
//   written in its writer's form within its own bytes and reads the same value after;
// - the file compared with itself differs in nothing;
// - with one field set to another value, the differences list that field's key, with the
//   values the field shows, and no row for a byte outside the field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "formats/document.h"
#include "formats/format.h"
#include "formats/kinds.h"
#include "fuzz/fuzz_check.h"
#include "seemio/codes.h"

namespace {

using formats::Field;
using formats::FieldType;
using formats::Value;

bool Holds(const Field& field, const Value& value) {
  switch (field.type) {
    case FieldType::kSwitch:
    case FieldType::kChoice:
      return std::holds_alternative<bool>(value);
    case FieldType::kNumber:
      return std::holds_alternative<std::int64_t>(value);
    case FieldType::kColour:
    case FieldType::kText:
      return std::holds_alternative<std::string>(value);
  }
  return false;
}

// True when a field could never be set to `value`, whatever the file: a value read from a
// file may lie beyond what a user may give.
bool NeverSettable(const Field& field, const Value& value) {
  switch (field.type) {
    case FieldType::kChoice:
      return !std::get<bool>(value);
    case FieldType::kNumber:
      return std::get<std::int64_t>(value) < field.min || std::get<std::int64_t>(value) > field.max;
    case FieldType::kText: {
      const auto characters = seemio::Utf8ToCharacters(std::get<std::string>(value));
      return !characters || static_cast<std::int64_t>(characters->size()) > field.max;
    }
    default:
      return false;
  }
}

// Another value the field may be given, or none where it has no other a user could choose.
std::optional<Value> OtherValue(const Field& field, const Value& value,
                                const seemio::TFileBuffer& buffer) {
  switch (field.type) {
    case FieldType::kSwitch:
      return !std::get<bool>(value);
    case FieldType::kChoice:
      if (std::get<bool>(value)) return std::nullopt;
      return true;
    case FieldType::kNumber: {
      const std::int64_t number = std::get<std::int64_t>(value);
      if (number >= field.min && number < field.max) return number + 1;
      if (number == field.max && number > field.min) return number - 1;
      if (number != field.min) return field.min;
      return std::nullopt;
    }
    case FieldType::kColour: {
      char text[8];
      std::snprintf(text, sizeof text, "#%02X%02X%02X", buffer.At(field.offset),
                    buffer.At(field.offset + 1), buffer.At(field.offset + 2) ^ 1);
      return std::string(text);
    }
    case FieldType::kText:
      return std::string(std::get<std::string>(value) == "A" ? "B" : "A");
  }
  return std::nullopt;
}

bool SameOutside(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                 std::size_t first, std::size_t end) {
  first = std::min(first, a.size());
  end = std::clamp(end, first, a.size());
  return a.size() == b.size() && std::equal(a.begin(), a.begin() + first, b.begin()) &&
         std::equal(a.begin() + end, a.end(), b.begin() + end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kinds = formats::AllFormats();
  const formats::Format& kind = *kinds[data[0] % kinds.size()];
  const std::span<const std::uint8_t> file(data + 1, size - 1);

  // A larger file never reaches a document: the read refuses it.
  if (file.size() > kind.Capacity()) return 0;
  if (!kind.Refusal(file).empty()) return 0;
  formats::Document document(kind);
  document.Load(file);
  const std::size_t length = document.Length();
  // The file as the editor holds it and a save with no edit writes: the file itself, or a
  // short colour scheme completed from the new-scheme image.
  const std::vector<std::uint8_t> loaded = document.Snapshot();

  FUZZ_CHECK(kind.Differences(file, file).empty());
  FUZZ_CHECK(kind.Differences(loaded, loaded).empty());

  const std::vector<Field> fields = document.Fields();
  std::vector<std::uint8_t> held(document.Buffer().Bytes().begin(),
                                 document.Buffer().Bytes().end());
  for (const Field& field : fields) {
    const Value value = document.Get(field);
    FUZZ_CHECK(Holds(field, value));
    const std::string refusal = document.Set(field, value);
    const auto now = document.Buffer().Bytes();
    FUZZ_CHECK(document.Length() == length);
    if (!refusal.empty()) {
      FUZZ_CHECK(std::equal(held.begin(), held.end(), now.begin(), now.end()));
      FUZZ_CHECK(NeverSettable(field, value) ||
                 refusal.find(formats::BeyondEndOfFile(length)) != std::string::npos);
      continue;
    }
    FUZZ_CHECK(!NeverSettable(field, value));
    if (field.type != FieldType::kText) {
      FUZZ_CHECK(std::equal(held.begin(), held.end(), now.begin(), now.end()));
      continue;
    }
    // A text is written in its writer's form: within its own bytes, showing the same text,
    // and set again it changes nothing more.
    FUZZ_CHECK(SameOutside(held, now, field.offset, field.offset + field.size));
    FUZZ_CHECK(document.Get(field) == value);
    held.assign(now.begin(), now.end());
    FUZZ_CHECK(document.Set(field, value).empty());
    FUZZ_CHECK(std::equal(held.begin(), held.end(), document.Buffer().Bytes().begin(),
                          document.Buffer().Bytes().end()));
  }
  if (fields.empty()) return 0;

  // One field, picked by the file, set to another value a user may give.
  const std::vector<std::uint8_t> before = document.Snapshot();
  const std::size_t pick = size * 31 + data[size - 1];
  for (std::size_t tried = 0; tried < fields.size(); ++tried) {
    const Field& field = fields[(pick + tried) % fields.size()];
    const Value value = document.Get(field);
    const std::optional<Value> other = OtherValue(field, value, document.Buffer());
    if (!other) continue;
    formats::Document changed = document;
    if (const std::string refusal = changed.Set(field, *other); !refusal.empty()) {
      FUZZ_CHECK(refusal.find(formats::BeyondEndOfFile(length)) != std::string::npos);
      continue;
    }
    const auto after = changed.Bytes();
    const std::vector<seemio::Change> rows = kind.Differences(before, after);
    bool listed = false;
    for (const seemio::Change& row : rows) {
      FUZZ_CHECK(row.offset.has_value());
      FUZZ_CHECK(*row.offset >= field.offset && *row.offset < field.offset + field.size);
      if (row.key == field.key) {
        listed = true;
        FUZZ_CHECK(row.before == value);
        FUZZ_CHECK(row.after == changed.Get(field));
      }
    }
    FUZZ_CHECK(listed);
    break;
  }
  return 0;
}
