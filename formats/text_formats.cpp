#include <string>

#include "display/seem_text.h"
#include "formats/kinds.h"
#include "seemio/codes.h"

namespace formats {
namespace {

// A seem file that holds one short text record: the outer display text, the category name,
// the GPRS text. Its one field is the text; the record's bytes after it are the field's too.
class TextRecordFormat : public Format {
 public:
  struct Description {
    std::string_view name;
    std::string_view title;
    std::vector<std::string_view> file_names;
    display::SeemTextRecord record;
    std::string key;
    std::string label;
  };

  explicit TextRecordFormat(Description description) : d_(std::move(description)) {}

  std::string_view Name() const override { return d_.name; }
  std::string_view Title() const override { return d_.title; }
  std::vector<std::string_view> FileNames() const override { return d_.file_names; }
  std::size_t Capacity() const override { return display::kTextFileCapacity; }
  std::optional<std::size_t> FixedSize() const override { return d_.record.length; }

  std::vector<Field> Fields(const seemio::TFileBuffer& /*buffer*/) const override {
    Field field;
    field.key = d_.key;
    field.label = d_.label;
    field.offset = 0;
    field.size = d_.record.length;
    field.type = FieldType::kText;
    field.max = static_cast<std::int64_t>(d_.record.MaxCharacters());
    return {field};
  }

  Value Read(const Field& /*field*/, const seemio::TFileBuffer& buffer) const override {
    const auto bytes = buffer.Contents();
    return seemio::CodesToUtf8(display::DecodeSeemText(bytes, bytes.size()));
  }

  std::string Refuse(const Field& field, const Value& value) const override {
    if (std::string refusal = Format::Refuse(field, value); !refusal.empty()) return refusal;
    return CodesTextRefusal(std::get<std::string>(value), field.max);
  }

  // The record is written whole; in a shorter file its end would be cut.
  std::string Reach(const Field& field, const Value& /*value*/,
                    const seemio::TFileBuffer& buffer) const override {
    return RequireInFile(field.offset + field.size - 1, buffer.Length());
  }

  std::vector<seemio::Change> Differences(std::span<const std::uint8_t> before,
                                          std::span<const std::uint8_t> after) const override {
    const std::string was = display::DecodeSeemText(before, before.size());
    const std::string is = display::DecodeSeemText(after, after.size());
    std::vector<seemio::Change> changes;
    if (was != is) {
      changes.push_back({d_.label, std::size_t{0}, std::nullopt, seemio::CodesToUtf8(was),
                         seemio::CodesToUtf8(is), d_.key});
    }
    // The text row accounts for the record's bytes; other changed bytes (the fill after the
    // text, or any byte when the text reads the same) are listed as bits.
    const bool text_listed = !changes.empty();
    auto rest = seemio::UncoveredByteChanges(before, after, [&](std::size_t offset) {
      return text_listed && offset < d_.record.length;
    });
    changes.insert(changes.end(), rest.begin(), rest.end());
    return changes;
  }

  // The characters and the zero unit after them; the fill after them is not the text's.
  void WriteExact(const Field& /*field*/, const Value& value,
                  std::span<std::uint8_t> bytes) const override {
    const std::optional<std::string> codes = TextCodes(value);
    if (!codes || 2 * codes->size() + 2 > bytes.size()) return;
    std::size_t at = 0;
    for (const char c : *codes) {
      bytes[at++] = 0;
      bytes[at++] = static_cast<std::uint8_t>(c);
    }
    bytes[at] = bytes[at + 1] = 0;
  }

  std::vector<Finding> KindFindings(std::span<const std::uint8_t> file) const override {
    if (file.size() == d_.record.length) return {};
    return {{Severity::kWarning, "",
             "The file is " + std::to_string(file.size()) + " bytes; this record is " +
                 std::to_string(d_.record.length) + " bytes"}};
  }

 protected:
  void Write(const Field& /*field*/, const Value& value,
             seemio::TFileBuffer& buffer) const override {
    const std::string codes = seemio::Utf8ToCodes(std::get<std::string>(value), "The text");
    buffer.Write(0, display::EncodeSeemText(codes, d_.record));
  }

 private:
  Description d_;
};

}  // namespace

const Format& LcdText() {
  static const TextRecordFormat format({"lcd-text",
                                        "Outer display text",
                                        {"0061_0001.seem", "0062_0001.seem"},
                                        display::kLcdTextRecord,
                                        "lcd-text",
                                        "Current LCD Text"});
  return format;
}

const Format& CategoryName() {
  static const TextRecordFormat format({"category",
                                        "Category name",
                                        {"0259_0005.seem"},
                                        display::kCategoryRecord,
                                        "category-name",
                                        "Category Name"});
  return format;
}

const Format& GprsText() {
  static const TextRecordFormat format(
      {"gprs", "GPRS text", {"01a8_0001.seem"}, display::kGprsRecord, "gprs-text", "GPRS Text"});
  return format;
}

}  // namespace formats
