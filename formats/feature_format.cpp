#include <algorithm>
#include <string_view>
#include <tuple>

#include "features/feature_buffer.h"
#include "features/feature_table.h"
#include "formats/kinds.h"
#include "seemio/codes.h"

namespace formats {
namespace {

using features::FeatureKind;
using features::FeatureRow;

// The controls as the window shows them: columns left to right, frames top to bottom, then
// the controls of a frame top to bottom.
const std::vector<const FeatureRow*>& ScreenOrder() {
  static const std::vector<const FeatureRow*> order = [] {
    const auto place = [](const FeatureRow& row) {
      for (const features::FeatureFrame& frame : features::FeatureFrames()) {
        if (std::string_view(frame.caption) == row.frame) {
          return std::tuple(frame.column, frame.order, row.top);
        }
      }
      return std::tuple(features::kFeatureColumns, 0, row.top);
    };
    std::vector<const FeatureRow*> rows;
    for (const FeatureRow& row : features::FeatureTable()) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [&](const FeatureRow* a, const FeatureRow* b) {
      return place(*a) < place(*b);
    });
    return rows;
  }();
  return order;
}

const FeatureRow& RowOf(const Field& field) {
  for (const FeatureRow& row : features::FeatureTable()) {
    if (field.key == row.key) return row;
  }
  throw std::invalid_argument("no feature has the key " + field.key);
}

Field FieldOf(const FeatureRow& row) {
  Field field;
  field.key = row.key;
  field.label = seemio::CodesToUtf8(row.caption);
  field.control = row.control;
  field.caption = field.label;
  field.offset = static_cast<std::size_t>(row.byte);
  field.bits.assign(row.bits.begin(), row.bits.end());
  field.type = row.kind == FeatureKind::Radio ? FieldType::kChoice : FieldType::kSwitch;
  field.group = row.frame;
  return field;
}

class FeatureFormat : public Format {
 public:
  std::string_view Name() const override { return "features"; }
  std::string_view Title() const override { return "Feature bits"; }
  std::vector<std::string_view> FileNames() const override { return {"0032_0001.seem"}; }
  std::size_t Capacity() const override { return features::FeatureBuffer::kCapacity; }

  std::vector<Field> Fields(const seemio::TFileBuffer& /*buffer*/) const override {
    std::vector<Field> fields;
    for (const FeatureRow* row : ScreenOrder()) fields.push_back(FieldOf(*row));
    return fields;
  }

  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const override {
    return features::ControlState(RowOf(field), buffer);
  }

  std::vector<seemio::Change> Differences(std::span<const std::uint8_t> before,
                                          std::span<const std::uint8_t> after) const override {
    // Controls read the buffer as the window does, so a control past the end of a shorter
    // file shows what a fresh buffer holds there.
    const seemio::TFileBuffer old_buffer = BufferOf(before);
    const seemio::TFileBuffer new_buffer = BufferOf(after);
    std::vector<seemio::Change> changes;
    std::vector<const FeatureRow*> reported;
    for (const FeatureRow* row : ScreenOrder()) {
      const bool was = features::ControlState(*row, old_buffer);
      const bool is = features::ControlState(*row, new_buffer);
      // A byte past the end of either file is not in it: the length row tells.
      if (was == is ||
          static_cast<std::size_t>(row->byte) >= std::min(before.size(), after.size())) {
        continue;
      }
      changes.push_back({seemio::CodesToUtf8(row->caption), static_cast<std::size_t>(row->byte),
                         row->bits.Shown(), was, is, row->key});
      reported.push_back(row);
    }
    // The bits of a control whose row is listed are accounted for; any other changed bit,
    // also one a control writes but does not show, is listed by itself so nothing changes
    // unseen.
    auto rest = seemio::UncoveredChanges(before, after, [&](std::size_t offset, int bit) {
      return std::any_of(reported.begin(), reported.end(), [&](const FeatureRow* row) {
        return static_cast<std::size_t>(row->byte) == offset &&
               std::find(row->bits.begin(), row->bits.end(), bit) != row->bits.end();
      });
    });
    changes.insert(changes.end(), rest.begin(), rest.end());
    return changes;
  }

  void WriteExact(const Field& field, const Value& value,
                  std::span<std::uint8_t> bytes) const override {
    const FeatureRow& row = RowOf(field);
    // "Engineering Menu" shows one of the three bits it writes: its value stands for no bits
    // of its own, and a changed value is set as a click sets it.
    if (bytes.empty() || !std::holds_alternative<bool>(value) || row.bits.size() > 1) return;
    const bool state = std::get<bool>(value);
    bool bit = state;
    if (row.kind == FeatureKind::Inverted) bit = !state;
    if (row.kind == FeatureKind::Radio) bit = state ? row.radio_value : !row.radio_value;
    const std::uint8_t mask = features::FeatureBuffer::BitMask(row.bits.Shown());
    bytes[0] = static_cast<std::uint8_t>(bit ? bytes[0] | mask : bytes[0] & ~mask);
  }

  std::vector<Finding> KindFindings(std::span<const std::uint8_t> file) const override {
    return ShortFile(*this, file, kUsualLength);
  }
  static constexpr std::size_t kUsualLength = 122;  // one past the highest byte a control shows

 protected:
  // As a click: a control already in the asked state is not clicked, so "Engineering Menu"
  // on leaves bits 5 and 7 of a byte whose bit 4 is on as they are.
  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    const FeatureRow& row = RowOf(field);
    const bool checked = std::get<bool>(value);
    if (features::ControlState(row, buffer) != checked) {
      features::ApplyControlState(row, buffer, checked);
    }
  }
};

}  // namespace

const Format& FeatureBits() {
  static const FeatureFormat format;
  return format;
}

}  // namespace formats
