#include <algorithm>
#include <string>

#include "colours/colour_scheme.h"
#include "colours/scheme_entries.h"
#include "colours/standard_colours.h"
#include "formats/kinds.h"
#include "formats/scheme_fields.h"
#include "seemio/codes.h"

namespace formats {
namespace {

using colours::kSchemeEntries;

// The colour as its box shows it: a standard colour by name, any other as "#RRGGBB".
std::string ColourText(std::span<const std::uint8_t> bytes, std::size_t offset) {
  colours::ColorEntry entry{bytes[offset], bytes[offset + 1], bytes[offset + 2], 0};
  const std::uint32_t rgb =
      (std::uint32_t{entry.Red} << 16) | (std::uint32_t{entry.Green} << 8) | entry.Blue;
  for (const colours::StandardColour& standard : colours::kStandardColours) {
    if (standard.rgb == rgb) return standard.name;
  }
  return colours::HtmlColour(entry);
}

Field StyleNameField() {
  Field field;
  field.key = std::string(kStyleNameKey);
  field.label = "Style name";
  field.control = "Edit1";
  field.caption = "Style Name";
  field.offset = colours::kStyleNameOffset;
  field.size = colours::kStyleNameEnd - colours::kStyleNameOffset;
  field.type = FieldType::kText;
  field.max = colours::kMaxStyleNameLength;
  return field;
}

Field ColourField(const colours::SchemeEntry& entry) {
  Field field;
  field.key = ColourKey(entry);
  field.label = seemio::FieldName(entry.caption);
  field.control = entry.colour_box;
  field.caption = field.label;
  field.offset = entry.offset;
  field.size = 3;
  field.type = FieldType::kColour;
  return field;
}

Field ExtraField(const colours::SchemeEntry& entry) {
  Field field;
  field.key = ExtraKey(entry);
  field.label = ExtraLabel(seemio::FieldName(entry.caption));
  field.control = entry.extra_field;
  field.offset = entry.offset + 3;
  field.size = 1;
  field.type = FieldType::kNumber;
  field.min = 0;
  field.max = 255;
  return field;
}

class SchemeFormat : public Format {
 public:
  std::string_view Name() const override { return "scheme"; }
  std::string_view Title() const override { return "Colour scheme"; }
  std::vector<std::string_view> FileNames() const override { return {"spcolor.sch"}; }
  std::size_t Capacity() const override { return colours::kSchemeSize; }
  std::optional<std::size_t> FixedSize() const override { return colours::kSchemeSize; }
  std::string LimitText() const override {
    return "a colour scheme is " + std::to_string(colours::kSchemeSize) + " bytes";
  }

  std::vector<std::uint8_t> Blank() const override {
    const colours::SchemeImage image = colours::NewSchemeImage();
    return {image.begin(), image.end()};
  }
  // Every scheme is 304 bytes: a shorter file fills the start of a new scheme's image.
  std::vector<std::uint8_t> Image(std::span<const std::uint8_t> file) const override {
    std::vector<std::uint8_t> image = Blank();
    std::copy_n(file.begin(), std::min(file.size(), image.size()), image.begin());
    return image;
  }

  std::vector<Field> Fields(const seemio::TFileBuffer& /*buffer*/) const override {
    std::vector<Field> fields{StyleNameField()};
    for (const colours::SchemeEntry& entry : kSchemeEntries) {
      fields.push_back(ColourField(entry));
      fields.push_back(ExtraField(entry));
    }
    return fields;
  }

  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const override {
    const auto bytes = buffer.Bytes();
    switch (field.type) {
      case FieldType::kText:
        return colours::DecodeStyleName(bytes);
      case FieldType::kColour:
        return ColourText(bytes, field.offset);
      default:
        return std::int64_t{bytes[field.offset]};
    }
  }

  std::string Refuse(const Field& field, const Value& value) const override {
    if (std::string refusal = Format::Refuse(field, value); !refusal.empty()) return refusal;
    if (field.type == FieldType::kText) {
      return colours::StyleNameRefusal(std::get<std::string>(value));
    }
    if (field.type == FieldType::kColour && !ColourNamed(std::get<std::string>(value))) {
      return "is a colour, #RRGGBB or one of the sixteen colours' names, not \"" +
             std::get<std::string>(value) + "\"";
    }
    return {};
  }

  std::vector<seemio::Change> Differences(std::span<const std::uint8_t> before,
                                          std::span<const std::uint8_t> after) const override {
    const seemio::TFileBuffer was = BufferOf(before);
    const seemio::TFileBuffer is = BufferOf(after);
    std::vector<seemio::Change> changes;
    std::vector<std::pair<std::size_t, std::size_t>> listed;  // byte ranges [first, last)
    for (const Field& field : Fields(is)) {
      const Value old_value = Read(field, was);
      const Value new_value = Read(field, is);
      if (old_value == new_value) continue;
      changes.push_back({field.label, field.offset, std::nullopt, old_value, new_value, field.key});
      listed.emplace_back(field.offset, field.offset + field.size);
    }
    // The header, the trail byte, the hidden slots, and name bytes the name does not show.
    auto rest = seemio::UncoveredByteChanges(before, after, [&](std::size_t offset) {
      return std::any_of(listed.begin(), listed.end(), [&](const auto& range) {
        return offset >= range.first && offset < range.second;
      });
    });
    changes.insert(changes.end(), rest.begin(), rest.end());
    return changes;
  }

  void WriteExact(const Field& field, const Value& value,
                  std::span<std::uint8_t> bytes) const override {
    switch (field.type) {
      case FieldType::kText: {
        if (!std::holds_alternative<std::string>(value)) return;
        std::u16string units;
        try {
          units = colours::StyleNameUnits(std::get<std::string>(value));
        } catch (const std::invalid_argument&) {
          return;
        }
        // The units and the zero unit after them; byte 50 is no unit's.
        const std::size_t room = std::min(bytes.size(), colours::kMaxStyleNameLength * 2);
        if (units.size() * 2 > room) return;
        units.push_back(0);
        for (std::size_t k = 0; k < units.size() && 2 * k + 1 < room; ++k) {
          bytes[2 * k] = static_cast<std::uint8_t>(units[k] >> 8);
          bytes[2 * k + 1] = static_cast<std::uint8_t>(units[k] & 0xFF);
        }
        break;
      }
      case FieldType::kColour: {
        const std::optional<colours::ColorEntry> entry =
            std::holds_alternative<std::string>(value) ? ColourNamed(std::get<std::string>(value))
                                                       : std::nullopt;
        if (!entry || bytes.size() < 3) return;
        bytes[0] = entry->Red;
        bytes[1] = entry->Green;
        bytes[2] = entry->Blue;
        break;
      }
      default:
        if (!bytes.empty() && std::holds_alternative<std::int64_t>(value)) {
          bytes[0] = static_cast<std::uint8_t>(std::get<std::int64_t>(value));
        }
        break;
    }
  }

  std::vector<Finding> KindFindings(std::span<const std::uint8_t> file) const override {
    std::vector<Finding> findings;
    const std::vector<std::uint8_t> blank = Blank();
    if (file.size() < 8 || !std::equal(file.begin(), file.begin() + 8, blank.begin())) {
      findings.push_back({Severity::kError, "",
                          "The header is not SCH (00 53 00 43 00 48 00 00): the handset may not "
                          "take the file as a colour scheme"});
    }
    if (file.size() != colours::kSchemeSize) {
      findings.push_back(
          {Severity::kWarning, "",
           "The file is " + std::to_string(file.size()) +
               " bytes; a colour scheme is 304 bytes, and a save completes it from a new scheme"});
    }
    return findings;
  }

 protected:
  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    switch (field.type) {
      case FieldType::kText: {
        std::vector<std::uint8_t> image(buffer.Bytes().begin(), buffer.Bytes().end());
        colours::EncodeStyleName(std::get<std::string>(value), image);
        buffer.Write(field.offset, std::span(image).subspan(field.offset, field.size));
        break;
      }
      case FieldType::kColour: {
        const colours::ColorEntry entry = *ColourNamed(std::get<std::string>(value));
        const std::uint8_t rgb[] = {entry.Red, entry.Green, entry.Blue};
        buffer.Write(field.offset, rgb);
        break;
      }
      default:
        buffer.Put(field.offset, static_cast<std::uint8_t>(std::get<std::int64_t>(value)));
        break;
    }
  }
};

}  // namespace

std::string ExtraLabel(const std::string& row_label) { return "Extra of " + row_label; }

std::optional<colours::ColorEntry> ColourNamed(std::string_view text) {
  colours::ColorEntry entry;
  if (colours::SetHtmlColour(entry, text)) return entry;
  for (const colours::StandardColour& standard : colours::kStandardColours) {
    if (text == standard.name) {
      colours::SetRgb(entry, static_cast<int>(standard.rgb >> 16),
                      static_cast<int>((standard.rgb >> 8) & 0xFF),
                      static_cast<int>(standard.rgb & 0xFF));
      return entry;
    }
  }
  return std::nullopt;
}

const Format& ColourScheme() {
  static const SchemeFormat format;
  return format;
}

}  // namespace formats
