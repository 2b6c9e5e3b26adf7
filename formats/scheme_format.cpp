/*
 * Describes a colour scheme to the generic format code as a list of fields over one fixed-size
 * image: the style name, then a colour and an extra byte for each entry of kSchemeEntries. Each
 * field points to a codec that turns its bytes into a value and back, and SchemeFormat adds checks
 * on the header and length that belong to no field. ColourName and ColourNamed are the two
 * directions of the colour text that the colour codec relies on. ColourScheme hands out the single
 * instance, which holds these descriptions for the rest of the program.
 */
#include <algorithm>
#include <string>

#include "formats/codecs.h"
#include "formats/colour_scheme.h"
#include "formats/kinds.h"
#include "formats/scheme_entries.h"
#include "formats/scheme_fields.h"
#include "formats/standard_colours.h"
#include "seemio/codes.h"

namespace formats {
namespace {

using colours::kSchemeEntries;

// The style name: 16-bit big-endian units from byte 8, ended by a zero unit.
class StyleName : public Codec {
 public:
  Value Read(const Field& /*field*/, const seemio::TFileBuffer& buffer) const override {
    return colours::DecodeStyleName(buffer.Bytes());
  }

  std::string Refuse(const Field& /*field*/, const Value& value) const override {
    return colours::StyleNameRefusal(std::get<std::string>(value));
  }

  // Any name a file holds decodes to one the editor could set; only a lone surrogate unit
  // reads as U+FFFD, and the bytes a patch carries beside it give the unit back.
  std::string RefuseHeld(const Field& field, const Value& value) const override {
    return Refuse(field, value);
  }

  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    // EncodeStyleName works on a whole scheme image, so it gets a copy, and only the field's own
    // span goes back to the buffer. The image must reach the end of the field, or the subspan is
    // out of range.
    std::vector<std::uint8_t> image(buffer.Bytes().begin(), buffer.Bytes().end());
    colours::EncodeStyleName(std::get<std::string>(value), image);
    buffer.Write(field.offset, std::span(image).subspan(field.offset, field.size));
  }

  // The units and the zero unit after them; byte 50 is no unit's.
  void WriteExact(const Field& /*field*/, const Value& value,
                  std::span<std::uint8_t> bytes) const override {
    if (!std::holds_alternative<std::string>(value)) return;
    std::u16string units;
    try {
      units = colours::StyleNameUnits(std::get<std::string>(value));
    } catch (const std::invalid_argument&) {
      // Bytes left untouched tell the text form that the value stands for none of them, so they
      // stay among its other bytes.
      return;
    }
    const std::size_t room = std::min(bytes.size(), colours::kMaxStyleNameLength * 2);
    if (units.size() * 2 > room) return;
    // The loop stops at the room there is, so a name of full length goes in without its zero unit.
    // "AB" sets 00 41 00 42 00 00 and leaves the bytes after it alone, since the value does not
    // determine them.
    units.push_back(0);
    for (std::size_t k = 0; k < units.size() && 2 * k + 1 < room; ++k) {
      bytes[2 * k] = static_cast<std::uint8_t>(units[k] >> 8);
      bytes[2 * k + 1] = static_cast<std::uint8_t>(units[k] & 0xFF);
    }
  }

  bool In(const Field& /*field*/, std::size_t /*length*/) const override { return true; }
};

// Three bytes, red, green and blue, shown as a standard colour's name or "#RRGGBB".
class Colour : public Codec {
 public:
  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const override {
    const auto bytes = buffer.Bytes();
    return ColourName(bytes[field.offset], bytes[field.offset + 1], bytes[field.offset + 2]);
  }

  std::string Refuse(const Field& /*field*/, const Value& value) const override {
    if (ColourNamed(std::get<std::string>(value))) return {};
    return "is a colour, #RRGGBB or one of the sixteen colours' names, not \"" +
           std::get<std::string>(value) + "\"";
  }

  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    // The optional is not tested, so the value must already have passed Refuse. Three bytes are
    // written, and the entry's extra byte after them keeps its value.
    const colours::ColorEntry entry = *ColourNamed(std::get<std::string>(value));
    const std::uint8_t rgb[] = {entry.Red, entry.Green, entry.Blue};
    buffer.Write(field.offset, rgb);
  }

  void WriteExact(const Field& /*field*/, const Value& value,
                  std::span<std::uint8_t> bytes) const override {
    // std::get throws on another alternative, so the type is tested first; a value that is no
    // colour text leaves the bytes as they are.
    const std::optional<colours::ColorEntry> entry = std::holds_alternative<std::string>(value)
                                                         ? ColourNamed(std::get<std::string>(value))
                                                         : std::nullopt;
    if (!entry || bytes.size() < 3) return;
    bytes[0] = entry->Red;
    bytes[1] = entry->Green;
    bytes[2] = entry->Blue;
  }

  bool In(const Field& /*field*/, std::size_t /*length*/) const override { return true; }
};

// An entry's extra byte; a scheme is compared whole, a short one completed.
class Extra : public Codec {
 public:
  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const override {
    return ByteNumberCodec().Read(field, buffer);
  }
  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    ByteNumberCodec().Write(field, value, buffer);
  }
  void WriteExact(const Field& field, const Value& value,
                  std::span<std::uint8_t> bytes) const override {
    ByteNumberCodec().WriteExact(field, value, bytes);
  }
  bool In(const Field& /*field*/, std::size_t /*length*/) const override { return true; }
};

Field StyleNameField() {
  // The field keeps only a pointer to its codec, so the codec is static and outlives each Field
  // copied from here.
  static const StyleName codec;
  Field field;
  field.key = std::string(kStyleNameKey);
  field.label = "Style name";
  field.control = "Edit1";
  field.caption = "Style Name";
  field.screen_caption = "Style Name: ";
  field.label_control = "Label1";
  field.offset = colours::kStyleNameOffset;
  field.size = colours::kStyleNameEnd - colours::kStyleNameOffset;
  field.type = FieldType::kText;
  // Counts 16-bit units, while size above counts bytes.
  field.max = colours::kMaxStyleNameLength;
  field.control_kind = ControlKind::kLineEdit;
  field.codec = &codec;
  return field;
}

Field ColourField(const colours::SchemeEntry& entry) {
  static const Colour codec;
  Field field;
  field.key = ColourKey(entry);
  field.label = seemio::FieldName(entry.caption);
  field.control = entry.colour_box;
  field.caption = field.label;
  field.screen_caption = seemio::CodesToUtf8(entry.caption);
  field.label_control = entry.label;
  field.offset = entry.offset;
  field.size = 3;
  field.type = FieldType::kColour;
  field.control_kind = ControlKind::kColourBox;
  field.group = "entries";
  field.order = entry.number;
  field.codec = &codec;
  return field;
}

Field ExtraField(const colours::SchemeEntry& entry) {
  static const Extra codec;
  Field field;
  field.key = ExtraKey(entry);
  field.label = ExtraLabel(seemio::FieldName(entry.caption));
  field.control = entry.extra_field;
  // The slot's fourth byte: an entry at offset 100 has its colour in 100 to 102 and its extra in
  // 103.
  field.offset = entry.offset + 3;
  field.size = 1;
  field.type = FieldType::kNumber;
  field.min = 0;
  field.max = 255;
  field.control_kind = ControlKind::kLineEdit;
  field.group = "entries";
  field.order = entry.number;
  field.codec = &codec;
  return field;
}

KindDescription Describe() {
  KindDescription kind;
  kind.name = "scheme";
  kind.listing = "entries";
  kind.title = "Colour scheme";
  kind.file_names = {"spcolor.sch"};
  kind.capacity = colours::kSchemeSize;
  kind.fixed_size = colours::kSchemeSize;
  kind.limit_text = "a colour scheme is " + std::to_string(colours::kSchemeSize) + " bytes";
  const colours::SchemeImage image = colours::NewSchemeImage();
  // Besides completing short files, the blank scheme supplies the header that KindFindings
  // compares with.
  kind.blank.assign(image.begin(), image.end());
  kind.completes_from_blank = true;
  kind.fields.push_back(StyleNameField());
  for (const colours::SchemeEntry& entry : kSchemeEntries) {
    kind.fields.push_back(ColourField(entry));
    kind.fields.push_back(ExtraField(entry));
  }
  return kind;
}

// The header and the size a scheme must have, beyond its fields.
class SchemeFormat : public Format {
 public:
  SchemeFormat() : Format(Describe()) {}

  std::vector<Finding> KindFindings(std::span<const std::uint8_t> file) const override {
    std::vector<Finding> findings;
    const std::vector<std::uint8_t> blank = Blank();
    // The size is tested first, as begin() + 8 would pass the end of a shorter file. A 4-byte file
    // gets both this error and the size warning below.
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
};

}  // namespace

std::string ExtraLabel(const std::string& row_label) { return "Extra of " + row_label; }

std::string ColourName(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const std::uint32_t rgb = (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
  // 00 00 80 packs to 0x000080 and gives "Navy"; 00 00 81 matches no row and falls through to its
  // hex form.
  for (const colours::StandardColour& standard : colours::kStandardColours) {
    if (standard.rgb == rgb) return standard.name;
  }
  return colours::HtmlColour({red, green, blue, 0});
}

std::optional<colours::ColorEntry> ColourNamed(std::string_view text) {
  colours::ColorEntry entry;
  if (colours::SetHtmlColour(entry, text)) return entry;
  for (const colours::StandardColour& standard : colours::kStandardColours) {
    // The match is exact, case included: "Navy" is found here, "navy" is not.
    if (text == standard.name) {
      // Olive's 0x808000 splits into 80, 80 and 00; the top shift needs no mask, as the table's
      // values have 24 bits.
      colours::SetRgb(entry, static_cast<int>(standard.rgb >> 16),
                      static_cast<int>((standard.rgb >> 8) & 0xFF),
                      static_cast<int>(standard.rgb & 0xFF));
      return entry;
    }
  }
  return std::nullopt;
}

const Format& ColourScheme() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const SchemeFormat format;
  return format;
}

}  // namespace formats
