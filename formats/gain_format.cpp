#include <algorithm>
#include <string>

#include "formats/kinds.h"
#include "gain/gain_table.h"
#include "seemio/codes.h"

namespace formats {
namespace {

using gain::kGainRows;

const gain::TGainRow& RowOf(const Field& field) {
  for (const gain::TGainRow& row : kGainRows) {
    if (field.key == row.Key) return row;
  }
  throw std::invalid_argument("no gain row has the key " + field.key);
}

class GainFormat : public Format {
 public:
  std::string_view Name() const override { return "gain"; }
  std::string_view Title() const override { return "Gain table"; }
  std::vector<std::string_view> FileNames() const override { return {"gain_table.bin"}; }
  std::size_t Capacity() const override { return gain::kGainCapacity; }

  std::vector<Field> Fields(const seemio::TFileBuffer& /*buffer*/) const override {
    std::vector<Field> fields;
    for (std::size_t i = 0; i < kGainRows.size(); ++i) {
      Field field;
      field.key = kGainRows[i].Key;
      field.label = seemio::FieldName(kGainRows[i].Label);
      field.control = "TrackBar" + std::to_string(i + 1);
      field.caption = field.label;
      field.offset = kGainRows[i].Offset;
      field.type = FieldType::kNumber;
      field.min = 0;
      field.max = gain::kMaxLevel;
      fields.push_back(std::move(field));
    }
    return fields;
  }

  // As stored, also above 8: the file says what it holds.
  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const override {
    return std::int64_t{buffer.At(RowOf(field).Offset)};
  }

  std::vector<seemio::Change> Differences(std::span<const std::uint8_t> before,
                                          std::span<const std::uint8_t> after) const override {
    const seemio::TFileBuffer old_buffer = BufferOf(before);
    const seemio::TFileBuffer new_buffer = BufferOf(after);
    std::vector<seemio::Change> changes;
    for (const gain::TGainRow& row : kGainRows) {
      const std::int64_t was = old_buffer.At(row.Offset);
      const std::int64_t is = new_buffer.At(row.Offset);
      // A byte past the end of either file is not in it: the length row tells.
      if (was == is || row.Offset >= std::min(before.size(), after.size())) continue;
      changes.push_back({seemio::FieldName(row.Label), row.Offset, std::nullopt, was, is, row.Key});
    }
    // A level is shown as stored, so every change of a level byte has its row above.
    auto rest = seemio::UncoveredByteChanges(before, after, [](std::size_t offset) {
      return std::any_of(kGainRows.begin(), kGainRows.end(),
                         [&](const gain::TGainRow& row) { return row.Offset == offset; });
    });
    changes.insert(changes.end(), rest.begin(), rest.end());
    return changes;
  }

  void WriteExact(const Field& /*field*/, const Value& value,
                  std::span<std::uint8_t> bytes) const override {
    if (bytes.empty() || !std::holds_alternative<std::int64_t>(value)) return;
    bytes[0] = static_cast<std::uint8_t>(std::get<std::int64_t>(value));
  }

  std::vector<Finding> KindFindings(std::span<const std::uint8_t> file) const override {
    return ShortFile(*this, file, kGainRows.back().Offset + 1);
  }

 protected:
  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    buffer.Put(RowOf(field).Offset, static_cast<std::uint8_t>(std::get<std::int64_t>(value)));
  }
};

}  // namespace

const Format& GainTable() {
  static const GainFormat format;
  return format;
}

}  // namespace formats
