#include <algorithm>

#include "display/startup_options.h"
#include "formats/kinds.h"
#include "seemio/codes.h"

namespace formats {
namespace {

using display::StartupOptionTable;

std::size_t RowOf(const Field& field) {
  for (std::size_t row = 0; row < StartupOptionTable.size(); ++row) {
    if (field.key == StartupOptionTable[row].key) return row;
  }
  throw std::invalid_argument("no start-up option has the key " + field.key);
}

class OptionFormat : public Format {
 public:
  std::string_view Name() const override { return "options"; }
  std::string_view Title() const override { return "Start-up options"; }
  std::vector<std::string_view> FileNames() const override { return {"004a_0001.seem"}; }
  std::size_t Capacity() const override { return display::kStartupOptionsCapacity; }

  std::vector<Field> Fields(const seemio::TFileBuffer& /*buffer*/) const override {
    std::vector<Field> fields;
    for (const display::StartupOption& option : StartupOptionTable) {
      Field field;
      field.key = option.key;
      field.label = seemio::CodesToUtf8(option.caption);
      field.control = option.box;
      field.caption = field.label;
      field.offset = option.offset;
      field.type = FieldType::kSwitch;
      fields.push_back(std::move(field));
    }
    return fields;
  }

  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const override {
    return display::OptionIsOn(buffer, RowOf(field));
  }

  std::vector<seemio::Change> Differences(std::span<const std::uint8_t> before,
                                          std::span<const std::uint8_t> after) const override {
    const seemio::TFileBuffer old_buffer = BufferOf(before);
    const seemio::TFileBuffer new_buffer = BufferOf(after);
    std::vector<seemio::Change> changes;
    std::vector<std::size_t> reported;
    for (std::size_t row = 0; row < StartupOptionTable.size(); ++row) {
      const bool was = display::OptionIsOn(old_buffer, row);
      const bool is = display::OptionIsOn(new_buffer, row);
      const display::StartupOption& option = StartupOptionTable[row];
      // A byte past the end of either file is not in it: the length row tells.
      if (was == is || option.offset >= std::min(before.size(), after.size())) continue;
      changes.push_back(
          {seemio::CodesToUtf8(option.caption), option.offset, std::nullopt, was, is, option.key});
      reported.push_back(option.offset);
    }
    // A box shows only whether its byte is 1: a change between two "off" values (0 and 2)
    // is listed as bits.
    auto rest = seemio::UncoveredChanges(before, after, [&](std::size_t offset, int) {
      return std::find(reported.begin(), reported.end(), offset) != reported.end();
    });
    changes.insert(changes.end(), rest.begin(), rest.end());
    return changes;
  }

  std::vector<Finding> KindFindings(std::span<const std::uint8_t> file) const override {
    return ShortFile(*this, file, StartupOptionTable[3].offset + 1);
  }

 protected:
  // A box already in the asked state is not clicked, so its byte keeps its value (a 0 or a
  // 5 stays as it is while "off" is asked).
  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    const std::size_t row = RowOf(field);
    const bool on = std::get<bool>(value);
    if (display::OptionIsOn(buffer, row) != on) display::SetOption(buffer, row, on);
  }
};

}  // namespace

const Format& StartupOptions() {
  static const OptionFormat format;
  return format;
}

}  // namespace formats
