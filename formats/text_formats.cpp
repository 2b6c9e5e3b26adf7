#include <string>

#include "formats/kinds.h"
#include "formats/seem_text.h"
#include "seemio/codes.h"

namespace formats {
namespace {

using display::kTextFileCapacity;
using display::SeemTextRecord;

// The text of a seem record: each character as 00 and its 8-bit code, 00 00, then the fill.
// The record's bytes after the text are the field's too: setting the text writes them all.
class SeemText : public Codec {
 public:
  explicit SeemText(SeemTextRecord record) : record_(record) {}

  Value Read(const Field& /*field*/, const seemio::TFileBuffer& buffer) const override {
    const auto bytes = buffer.Contents();
    return seemio::CodesToUtf8(display::DecodeSeemText(bytes, bytes.size()));
  }

  std::string Refuse(const Field& field, const Value& value) const override {
    return CodesTextRefusal(std::get<std::string>(value), field.max);
  }

  // A text read from a file may run on past its record, up to the end of the file.
  std::string RefuseHeld(const Field& /*field*/, const Value& value) const override {
    return CodesTextRefusal(std::get<std::string>(value), kTextFileCapacity);
  }

  // As much of the text as the record holds, then the zero unit where there is room, then
  // the fill, as the editor writes it: a longer text read from a file ran on over the
  // record's end, and the bytes there travel beside it. In a file that ends inside the record,
  // where the editor writes nothing, the fill is no part of the text and is left as it is.
  void Carry(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    const std::string codes = seemio::Utf8ToCodes(std::get<std::string>(value), "The text");
    const bool whole = field.offset + record_.length <= buffer.Length();
    std::vector<std::uint8_t> record(
        buffer.Bytes().begin() + static_cast<std::ptrdiff_t>(field.offset),
        buffer.Bytes().begin() + static_cast<std::ptrdiff_t>(
                                     std::min(field.offset + record_.length, buffer.Capacity())));
    record.resize(record_.length, record_.fill);
    if (whole) std::fill(record.begin(), record.end(), record_.fill);
    std::size_t at = 0;
    for (std::size_t i = 0; i < codes.size() && at + 1 < record.size(); ++i) {
      record[at++] = 0;
      record[at++] = static_cast<std::uint8_t>(codes[i]);
    }
    if (at + 1 < record.size()) record[at] = record[at + 1] = 0;
    const std::size_t room = std::min(record.size(), buffer.Capacity() - field.offset);
    buffer.Write(field.offset, std::span(record).first(room));
  }

  // The record is written whole; in a shorter file its end would be cut.
  std::string Reach(const Field& field, const Value& /*value*/, std::size_t length) const override {
    return RequireInFile(field.offset + field.size - 1, length);
  }

  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    const std::string codes = seemio::Utf8ToCodes(std::get<std::string>(value), "The text");
    buffer.Write(field.offset, display::EncodeSeemText(codes, record_));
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

  // The text is read from whatever the file holds, an empty file included.
  bool In(const Field& /*field*/, std::size_t /*length*/) const override { return true; }

 private:
  SeemTextRecord record_;
};

KindDescription Describe(std::string name, std::string title, std::vector<std::string> file_names,
                         const Codec& codec, SeemTextRecord record, std::string key,
                         std::string label, std::string screen_caption) {
  KindDescription kind;
  kind.name = std::move(name);
  kind.title = std::move(title);
  kind.file_names = std::move(file_names);
  kind.capacity = display::kTextFileCapacity;
  kind.fixed_size = record.length;
  kind.blank = display::EncodeSeemText("", record);
  Field field;
  field.key = std::move(key);
  field.label = std::move(label);
  field.screen_caption = std::move(screen_caption);
  field.offset = 0;
  field.size = record.length;
  field.type = FieldType::kText;
  field.max = static_cast<std::int64_t>(record.MaxCharacters());
  field.control_kind = ControlKind::kLineEdit;
  field.codec = &codec;
  kind.fields.push_back(std::move(field));
  return kind;
}

}  // namespace

const Format& LcdText() {
  static const SeemText codec(display::kLcdTextRecord);
  static const Format format(
      Describe("lcd-text", "Outer display text", {"0061_0001.seem", "0062_0001.seem"}, codec,
               display::kLcdTextRecord, "lcd-text", "Current LCD Text", "Current LCD Text: "));
  return format;
}

const Format& CategoryName() {
  static const SeemText codec(display::kCategoryRecord);
  static const Format format(Describe("category", "Category name", {"0259_0005.seem"}, codec,
                                      display::kCategoryRecord, "category-name", "Category Name",
                                      "Category Name: "));
  return format;
}

const Format& GprsText() {
  static const SeemText codec(display::kGprsRecord);
  static const Format format(Describe("gprs", "GPRS text", {"01a8_0001.seem"}, codec,
                                      display::kGprsRecord, "gprs-text", "GPRS Text", ""));
  return format;
}

}  // namespace formats
