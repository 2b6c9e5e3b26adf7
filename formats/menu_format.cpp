#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>

#include "formats/kinds.h"
#include "formats/menu_file.h"
#include "seemio/codes.h"

namespace formats {
namespace {

constexpr std::string_view kKeyPrefix = "menu.";
constexpr std::string_view kKeySuffix = ".name";

using menu::NameAt;
using menu::NameOffset;

// "menu entry N": made for every record of a large file, so without passing strings about.
std::string EntryLabel(std::size_t position) {
  constexpr std::string_view kLabel = "menu entry ";
  char digits[20];
  char* const end = std::to_chars(std::begin(digits), std::end(digits), position).ptr;
  std::string label;
  label.reserve(kLabel.size() + static_cast<std::size_t>(end - digits));
  label.append(kLabel).append(digits, end);
  return label;
}

// A name of 8-bit codes in a 16-byte field, ended by a zero where it is shorter.
class MenuName : public Codec {
 public:
  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const override {
    return seemio::CodesToUtf8(NameAt(buffer.Bytes(), PositionOf(field)));
  }

  std::string Refuse(const Field& /*field*/, const Value& value) const override {
    // The model's own words for a name too long, as the window has always shown them.
    std::string codes;
    try {
      codes = seemio::Utf8ToCodes(std::get<std::string>(value), "The new name");
    } catch (const seemio::CodesError& error) {
      return error.what();
    }
    return menu::TMenuFile::RenameRefusal(codes);
  }

  // A name read from a file may fill its sixteen bytes, with no zero after it.
  std::string RefuseHeld(const Field& /*field*/, const Value& value) const override {
    return CodesTextRefusal(std::get<std::string>(value), menu::kNameFieldSize);
  }

  // The last record may run past the end of the file; a name there would be cut on saving.
  std::string Reach(const Field& field, const Value& value, std::size_t length) const override {
    const std::optional<std::string> codes = TextCodes(value);
    if (!codes || codes->empty()) return {};
    return RequireInFile(field.offset + codes->size() - 1, length);
  }

  // The name, then zero bytes to the end of its field; no other byte.
  void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const override {
    const std::string codes = seemio::Utf8ToCodes(std::get<std::string>(value), "The new name");
    std::vector<std::uint8_t> bytes(menu::kNameFieldSize, 0);
    std::copy(codes.begin(), codes.end(), bytes.begin());
    const std::size_t room = std::min(menu::kNameFieldSize, buffer.Capacity() - field.offset);
    buffer.Write(field.offset, std::span(bytes).first(room));
  }

  // The name and the zero after it, where the field has room for one.
  void WriteExact(const Field& /*field*/, const Value& value,
                  std::span<std::uint8_t> bytes) const override {
    const std::optional<std::string> codes = TextCodes(value);
    if (!codes || codes->size() > std::min(bytes.size(), menu::kNameFieldSize)) return;
    std::copy(codes->begin(), codes->end(), bytes.begin());
    if (codes->size() < std::min(bytes.size(), menu::kNameFieldSize)) bytes[codes->size()] = 0;
  }

 private:
  static std::size_t PositionOf(const Field& field) {
    return (field.offset - menu::kHeaderSize - menu::kNameByte) / menu::kRecordSize;
  }
};

const Codec& MenuNameCodec() {
  static const MenuName codec;
  return codec;
}

Field NameField(std::size_t position) {
  Field field;
  field.key = MenuNameKey(position);
  field.label = EntryLabel(position);
  field.offset = NameOffset(position);
  field.size = menu::kNameFieldSize;
  field.type = FieldType::kText;
  field.max = menu::kMaxNameLength;
  field.control_kind = ControlKind::kTreeName;
  field.order = static_cast<int>(position);
  field.codec = &MenuNameCodec();
  return field;
}

KindDescription Describe() {
  KindDescription kind;
  kind.name = "menu";
  kind.listing = "records";
  kind.title = "Main menu";
  kind.file_names = {"mma_ucp"};
  kind.capacity = menu::kMenuCapacity;
  return kind;
}

// The fields are the names of the records a file holds, one per record.
class MenuFormat : public Format {
 public:
  MenuFormat() : Format(Describe()) {}

  std::string Refusal(std::span<const std::uint8_t> file) const override {
    return menu::TMenuFile::LoadRefusal(file.size());
  }

  std::vector<Field> Fields(const seemio::TFileBuffer& buffer) const override {
    std::vector<Field> fields;
    const std::size_t count = menu::RecordCount(buffer.Length());
    fields.reserve(count);
    for (std::size_t position = 0; position < count; ++position) {
      fields.push_back(NameField(position));
    }
    return fields;
  }

  bool HasKey(std::string_view key) const override {
    const std::optional<std::size_t> position = PositionOfKey(key);
    return position && *position < menu::RecordCount(Capacity());
  }

  // Keys name their record, so one is found without listing every field of a large file.
  std::optional<Field> Find(std::string_view name,
                            const seemio::TFileBuffer& buffer) const override {
    const std::optional<std::size_t> position = PositionOfKey(name);
    if (!position || *position >= menu::RecordCount(buffer.Length())) return std::nullopt;
    return NameField(*position);
  }

  // The record a key "menu.N.name" names, written as the keys are (no leading zero).
  static std::optional<std::size_t> PositionOfKey(std::string_view name) {
    if (!name.starts_with(kKeyPrefix) || !name.ends_with(kKeySuffix)) return std::nullopt;
    const std::string_view number =
        name.substr(kKeyPrefix.size(), name.size() - kKeyPrefix.size() - kKeySuffix.size());
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string_view::npos ||
        (number.size() > 1 && number[0] == '0')) {
      return std::nullopt;
    }
    std::size_t position = 0;
    std::from_chars(number.data(), number.data() + number.size(), position);
    return position;
  }

  // "Menu entry 3": counted from one, as a person counts the entries of the tree.
  std::string FindingName(const Field& field) const override {
    return "Menu entry " + std::to_string(field.order + 1);
  }

  // Records that fit the file, and a parent for every entry that names one. Entries are
  // counted from one, as a person counts them in the tree.
  std::vector<Finding> KindFindings(std::span<const std::uint8_t> file) const override {
    std::vector<Finding> findings;
    if (file.size() < menu::kHeaderSize) return findings;
    const std::size_t count = menu::RecordCount(file.size());
    const std::size_t end = menu::RecordOffset(count);
    if (end != file.size()) {
      const std::size_t last = count - 1;
      findings.push_back(
          {Severity::kWarning, "",
           end > file.size()
               ? "The file is " + std::to_string(file.size()) + " bytes: its last record, entry " +
                     std::to_string(last + 1) + ", ends " + std::to_string(end - file.size()) +
                     " bytes past its end"
               : "The file is " + std::to_string(file.size()) + " bytes: it ends with " +
                     std::to_string(file.size() - end) + " bytes that are no whole record"});
    }
    for (std::size_t position = 0; position < count; ++position) {
      const std::size_t at = menu::RecordOffset(position) + menu::kParentCodeByte;
      if (at >= file.size()) break;
      const std::uint8_t code = file[at];
      if (code == menu::kTopLevelCode) continue;
      const std::size_t parent = menu::ParentPosition(code);
      // An entry's parent comes before it in the file; the tree has no other.
      if (parent >= position) {
        findings.push_back({Severity::kError, MenuNameKey(position),
                            "Menu entry " + std::to_string(position + 1) + " names entry " +
                                std::to_string(parent + 1) +
                                " as its parent, which does not come before it: the handset "
                                "may not show it"});
      }
    }
    return findings;
  }
};

}  // namespace

std::string MenuNameKey(std::size_t position) {
  char digits[20];
  char* const end = std::to_chars(std::begin(digits), std::end(digits), position).ptr;
  std::string key;
  key.reserve(kKeyPrefix.size() + static_cast<std::size_t>(end - digits) + kKeySuffix.size());
  key.append(kKeyPrefix).append(digits, end).append(kKeySuffix);
  return key;
}

const Format& MenuTree() {
  static const MenuFormat format;
  return format;
}

}  // namespace formats
