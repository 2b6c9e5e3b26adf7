/*
 * Reads the TOML description of a kind of file into a KindDescription, refusing the first fault
 * found with a DescriptionError that names the source and, where known, the line. ReadDescription
 * limits the text's length and hands it to a Reader, which parses it and checks the kind's own
 * members, then its files, size, groups and fields. The order matters: fields are checked against
 * the size and may add to the groups. The Reader remembers the keys seen and the owner of each
 * bit, so that two fields cannot claim the same key or, but for a radio pair, the same bit.
 */
#include "formats/kind_language.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "formats/codecs.h"
#include "seemio/codes.h"

namespace formats {
namespace {

// The members each part of a description may have. A member nobody knows is refused: a
// misspelt "bitt" must not pass silently as a switch of bit 0.
constexpr std::string_view kKindMembers[] = {"kind",     "title",   "files", "size",
                                             "capacity", "listing", "group", "field"};
constexpr std::string_view kGroupMembers[] = {"caption", "column", "row"};
constexpr std::string_view kCommonMembers[] = {"key",   "label",   "type",    "byte",
                                               "group", "control", "caption", "label_control"};
// A field type's name and the members it allows beyond the common ones.
struct TypeMembers {
  std::string_view type;
  std::vector<std::string_view> members;
};
// A type added here needs its own branch in ReadField too, where the last `else` takes whatever is
// left as a text.
const TypeMembers kTypes[] = {
    {"switch", {"bit", "bits", "inverted", "on", "off"}},
    {"radio", {"bit", "value"}},
    {"number", {"min", "max"}},
    {"choice", {"values"}},
    {"text", {"length"}},
};

bool Known(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Quoted(std::string_view text) { return "\"" + seemio::ShownText(text) + "\""; }

// At least two digits: 5 gives 0x05 and 300 gives 0x12C. A negative value prints as its 64-bit
// pattern, 18 characters, which the buffer holds.
std::string Hex(std::int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%02llX", static_cast<unsigned long long>(value));
  return text;
}

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }
int LineOf(const toml::key& key) { return static_cast<int>(key.source().begin.line); }

// The text is words to show: no control character, nothing empty.
bool Printable(std::string_view text) {
  // If the conversion yields nothing, the text is refused like an empty one.
  const std::optional<std::u32string> characters = seemio::Utf8ToCharacters(text);
  return characters && !characters->empty() &&
         std::none_of(characters->begin(), characters->end(), seemio::IsControlCharacter);
}

// One description as it is read, with the line of each part for messages.
class Reader {
 public:
  // `taken` is kept by reference and must outlive the reader; `where` is copied.
  Reader(std::string_view where, const TakenNames& taken) : where_(where), taken_(taken) {}

  // Meant for one call per Reader, since the keys and bit owners gathered here are not cleared.
  KindDescription Read(std::string_view text) {
    toml::table root;
    try {
      root = toml::parse(text);
    } catch (const toml::parse_error& error) {
      // The parser's exception is turned into a DescriptionError, so that callers meet one kind of
      // error for bad TOML and for bad content.
      Fail(static_cast<int>(error.source().begin.line),
           "not TOML: " + std::string(error.description()));
    }
    for (auto&& [name, node] : root) {
      if (!Known(kKindMembers, name.str())) {
        Fail(LineOf(name), "a description has no member " + Quoted(name.str()));
      }
    }
    KindDescription kind;
    kind.name = Text(root, "kind", "the description", 0);
    // An empty name would pass all_of, but Text has already refused it. The cast matters: isalnum
    // is undefined for a negative char.
    const bool plain = std::all_of(kind.name.begin(), kind.name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    });
    if (!plain || kind.name.size() > 64) {
      Fail(LineOf(*root.get("kind")),
           "the kind " + Quoted(kind.name) + " is not a name of letters, digits and '-'");
    }
    // The callback may be unset, and then no name counts as taken. An empty answer means the name
    // is free; any other completes the sentence "the kind name ... is ...".
    if (taken_.kind) {
      if (const std::string whose = taken_.kind(kind.name); !whose.empty()) {
        Fail(LineOf(*root.get("kind")), "the kind name " + Quoted(kind.name) + " is " + whose);
      }
    }
    kind.title = Words(root, "title", "the description", 0);
    // Looked up first because Text treats a missing member as a fault, while this one has a
    // default.
    kind.listing =
        root.contains("listing") ? Text(root, "listing", "the description", 0) : "fields";
    ReadFiles(root, kind);
    const std::int64_t size = Integer(root, "size", "the description", 0);
    // Checked while still signed, so a negative size is refused before the cast could turn it into
    // a huge one.
    if (size < 1 || size > static_cast<std::int64_t>(kMostDescribedSize)) {
      Fail(LineOf(*root.get("size")), "a size of " + std::to_string(size) +
                                          " bytes; a record is 1 to " +
                                          std::to_string(kMostDescribedSize) + " bytes");
    }
    // ReadField measures offsets and text lengths against this, so it must be set before the
    // fields are read.
    size_ = static_cast<std::size_t>(size);
    kind.size = size_;
    // Without a "capacity" the file may grow to the general limit; a given one lies between the
    // size and that limit.
    kind.capacity = kMostDescribedSize;
    if (root.contains("capacity")) {
      const std::int64_t capacity = Integer(root, "capacity", "the description", 0);
      if (capacity < size || capacity > static_cast<std::int64_t>(kMostDescribedSize)) {
        Fail(LineOf(*root.get("capacity")), "a capacity of " + std::to_string(capacity) +
                                                " bytes; it is the size to " +
                                                std::to_string(kMostDescribedSize) + " bytes");
      }
      kind.capacity = static_cast<std::size_t>(capacity);
    }
    // Groups come before fields: a field naming a group not yet listed appends one, and reading
    // the declared groups afterwards would report it as given twice.
    ReadGroups(root, kind);
    ReadFields(root, kind);
    return kind;
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& rule) const {
    throw DescriptionError(where_ + (line > 0 ? ": line " + std::to_string(line) : "") + ": " +
                           rule);
  }

  // A missing member has no line of its own, so the caller passes the line of the part that lacks
  // it, and `of` to name that part. The reference points into the table and lives as long as it
  // does.
  const toml::node& Need(const toml::table& table, std::string_view member, const std::string& of,
                         int line) const {
    const toml::node* node = table.get(member);
    if (!node) Fail(line, of + " has no " + Quoted(member));
    return *node;
  }

  std::string Text(const toml::table& table, std::string_view member, const std::string& of,
                   int line) const {
    const toml::node& node = Need(table, member, of, line);
    const auto* text = node.as_string();
    // An empty text is refused like a wrong type, so callers can rely on at least one byte.
    if (!text || text->get().empty()) {
      Fail(LineOf(node), Quoted(member) + " of " + of + " is a text");
    }
    return text->get();
  }

  // A text shown to the user: a title, a label, a caption.
  std::string Words(const toml::table& table, std::string_view member, const std::string& of,
                    int line) const {
    std::string text = Text(table, member, of, line);
    // The limit counts bytes, not characters: 100 two-byte letters just fit.
    if (!Printable(text) || text.size() > 200) {
      Fail(LineOf(*table.get(member)), Quoted(member) + " of " + of +
                                           " is words of at most 200 bytes, without control "
                                           "characters");
    }
    return text;
  }

  std::int64_t Integer(const toml::table& table, std::string_view member, const std::string& of,
                       int line) const {
    const toml::node& node = Need(table, member, of, line);
    const auto* number = node.as_integer();
    if (!number) Fail(LineOf(node), Quoted(member) + " of " + of + " is a whole number");
    return number->get();
  }

  // Only absence gives nullopt; a member of the wrong type still fails in Integer. The 0 passed as
  // its line goes unused, as the member is known to be there.
  std::optional<std::int64_t> MaybeInteger(const toml::table& table, std::string_view member,
                                           const std::string& of) const {
    if (!table.contains(member)) return std::nullopt;
    return Integer(table, member, of, 0);
  }

  void ReadFiles(const toml::table& root, KindDescription& kind) {
    const toml::node& node = Need(root, "files", "the description", 0);
    const toml::array* files = node.as_array();
    if (!files || files->empty()) {
      Fail(LineOf(node), "\"files\" is a list of the file names the kind owns");
    }
    for (const toml::node& each : *files) {
      const auto* name = each.as_string();
      if (!name) Fail(LineOf(each), "\"files\" is a list of file names");
      const std::string& text = name->get();
      // Separators and the colon are refused because a name is matched in any folder and must not
      // carry a path or a drive.
      if (text.empty() || text == "." || text == ".." || text.size() > 255 ||
          text.find_first_of("/\\:") != std::string::npos || !Printable(text)) {
        Fail(LineOf(each), "the file name " + Quoted(text) +
                               " is not a plain file name; a kind owns the files of that name in "
                               "any folder");
      }
      for (const std::string& other : kind.file_names) {
        // Compared by SameFileName instead of ==, so that what counts as the same name is decided
        // in one place.
        if (SameFileName(other, text)) {
          Fail(LineOf(each), "the file name " + Quoted(text) + " is given twice");
        }
      }
      if (taken_.file) {
        if (const std::string whose = taken_.file(text); !whose.empty()) {
          Fail(LineOf(each), "the file name " + Quoted(text) + " is " + whose);
        }
      }
      // Added only after its checks, so the loop above compares a name with earlier ones and not
      // with itself.
      kind.file_names.push_back(text);
    }
  }

  void ReadGroups(const toml::table& root, KindDescription& kind) {
    const toml::node* node = root.get("group");
    // Groups are optional; fields may still add their own later.
    if (!node) return;
    const toml::array* groups = node->as_array();
    if (!groups || !groups->is_array_of_tables()) {
      Fail(LineOf(*node), "\"group\" is a list of [[group]] tables");
    }
    int row = 0;
    for (const toml::node& each : *groups) {
      // The dereference relies on the check above that every element is a table.
      const toml::table& table = *each.as_table();
      const int line = LineOf(each);
      for (auto&& [name, value] : table) {
        if (!Known(kGroupMembers, name.str())) {
          Fail(LineOf(name), "a group has no member " + Quoted(name.str()));
        }
      }
      FieldGroup group;
      group.caption = Words(table, "caption", "the group", line);
      for (const FieldGroup& other : kind.groups) {
        if (other.caption == group.caption) {
          Fail(line, "the group " + Quoted(group.caption) + " is given twice");
        }
      }
      group.column = Place(table, "column", 0);
      group.row = Place(table, "row", row);
      // A group without a "row" goes one below the group before it, not below the lowest: rows 4,
      // 1 and none give 4, 1 and 2.
      row = group.row + 1;
      kind.groups.push_back(std::move(group));
    }
  }

  // The fallback is returned as it is; the range applies to a value the description gives.
  int Place(const toml::table& table, std::string_view member, int otherwise) const {
    const std::optional<std::int64_t> value = MaybeInteger(table, member, "the group");
    if (!value) return otherwise;
    if (*value < 0 || *value > 99) {
      Fail(LineOf(*table.get(member)), Quoted(member) + " of a group is 0 to 99");
    }
    return static_cast<int>(*value);
  }

  void ReadFields(const toml::table& root, KindDescription& kind) {
    const toml::node& node = Need(root, "field", "the description", 0);
    const toml::array* fields = node.as_array();
    if (!fields || !fields->is_array_of_tables() || fields->empty()) {
      Fail(LineOf(node), "\"field\" is a list of [[field]] tables");
    }
    // A field's place in its group (or among the fields of none), from 1, top to bottom.
    std::map<std::string, int> places;
    for (const toml::node& each : *fields) {
      // Fields are read in document order, which decides both their order within a group and which
      // of two clashing fields is reported.
      Field field = ReadField(*each.as_table(), LineOf(each), kind);
      // A new entry starts at 0, so the first field of a group gets 1. Fields without a group
      // count together under the empty name.
      field.order = ++places[field.group];
      kind.fields.push_back(std::move(field));
    }
  }

  Field ReadField(const toml::table& table, int line, KindDescription& kind) {
    // The type decides which members the field may have.
    const std::string type = Text(table, "type", "a field", line);
    const auto of_type = std::find_if(std::begin(kTypes), std::end(kTypes),
                                      [&](const TypeMembers& t) { return t.type == type; });
    if (of_type == std::end(kTypes)) {
      Fail(LineOf(*table.get("type")),
           "the type " + Quoted(type) + " is none of switch, radio, number, choice and text");
    }
    Field field;
    field.key = Text(table, "key", "a field", line);
    // The key is read early so that later messages can name the field.
    const std::string of = "the field " + Quoted(field.key);
    for (auto&& [name, value] : table) {
      if (Known(kCommonMembers, name.str()) || Known(of_type->members, name.str())) continue;
      // Tells a misplaced member from an unknown one: "bit" in a number gives "is no member of a
      // number", while "bitt" gives "a field has no member".
      const bool elsewhere =
          std::any_of(std::begin(kTypes), std::end(kTypes),
                      [&](const TypeMembers& t) { return Known(t.members, name.str()); });
      Fail(LineOf(name), elsewhere ? Quoted(name.str()) + " is no member of a " + type
                                   : "a field has no member " + Quoted(name.str()));
    }
    const bool plain_key = std::all_of(field.key.begin(), field.key.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
    });
    // "length" is kept back because a patch uses that name for the file's length, and a field of
    // that key would be ambiguous.
    if (!plain_key || field.key.size() > 64 || field.key == "length") {
      Fail(LineOf(*table.get("key")),
           "the key " + Quoted(field.key) +
               " is not a name of letters, digits, '-', '.' and '_' (and not \"length\", which "
               "patches give the file's length)");
    }
    if (const auto seen = keys_.find(field.key); seen != keys_.end()) {
      Fail(LineOf(*table.get("key")), "the key " + Quoted(field.key) +
                                          " is given twice (first on line " +
                                          std::to_string(seen->second) + ")");
    }
    // The line kept is that of the field's table, and a later duplicate's message quotes it.
    keys_.emplace(field.key, line);
    field.label = Words(table, "label", of, line);
    field.caption = field.label;
    // The screen caption may differ from the label, for example by a colon; without one the label
    // serves for both.
    field.screen_caption = table.contains("caption") ? CaptionText(table, of) : field.label;
    // Without a "control" the key doubles as the control's name.
    field.control = table.contains("control") ? Text(table, "control", of, line) : field.key;
    if (table.contains("label_control"))
      field.label_control = Text(table, "label_control", of, line);
    if (table.contains("group")) {
      field.group = Words(table, "group", of, line);
      const bool declared =
          std::any_of(kind.groups.begin(), kind.groups.end(),
                      [&](const FieldGroup& g) { return g.caption == field.group; });
      if (!declared) {
        int row = 0;
        // An undeclared group goes in column 0, below the greatest row in any column: with groups
        // at rows 0 and 3 it gets row 4. Later fields of the same group then find it declared.
        for (const FieldGroup& g : kind.groups) row = std::max(row, g.row + 1);
        kind.groups.push_back({field.group, 0, row});
      }
    }
    const std::int64_t byte = Integer(table, "byte", of, line);
    // Leaves the offset below the size, so the unsigned subtraction for a text's length further
    // down cannot wrap.
    if (byte < 0 || byte >= static_cast<std::int64_t>(size_)) {
      Fail(LineOf(*table.get("byte")), of + " lies at byte " + Hex(byte) + ", past the record's " +
                                           std::to_string(size_) + " bytes");
    }
    field.offset = static_cast<std::size_t>(byte);

    if (type == "switch") {
      ReadSwitch(table, field, of, line);
    } else if (type == "radio") {
      // A pair is two radio fields on the same bit, one with value 0 and the other with 1; Own
      // checks that they differ.
      field.bits = {Bit(table, "bit", of, line)};
      const std::int64_t value = Integer(table, "value", of, line);
      if (value != 0 && value != 1) {
        Fail(LineOf(*table.get("value")), "\"value\" of " + of + " is the bit's value, 0 or 1");
      }
      field.type = FieldType::kChoice;
      field.control_kind = ControlKind::kRadio;
      field.on_value = static_cast<std::uint8_t>(value);
      field.codec = &BitsCodec();
    } else if (type == "number") {
      field.type = FieldType::kNumber;
      field.control_kind = ControlKind::kSlider;
      // Without limits a number takes the whole byte, 0 to 255.
      field.min = ByteValue(table, "min", of, 0);
      field.max = ByteValue(table, "max", of, 255);
      if (field.min > field.max) {
        // "min" is sure to be present here: without it the minimum is 0, which no maximum from 0
        // to 255 lies below.
        Fail(LineOf(*table.get("min")), "\"min\" of " + of + " is " + std::to_string(field.min) +
                                            ", above its \"max\" of " + std::to_string(field.max));
      }
      field.codec = &ByteNumberCodec();
    } else if (type == "choice") {
      ReadChoices(table, field, of, line);
    } else {
      const std::int64_t length = Integer(table, "length", of, line);
      if (length < 1) {
        Fail(LineOf(*table.get("length")), "the text " + Quoted(field.key) + " has a length of " +
                                               std::to_string(length) +
                                               "; a text holds at least one character");
      }
      // In a record of 16 bytes, a text at byte 12 may have length 4; length 5 is refused as
      // reaching byte 0x10.
      if (length > static_cast<std::int64_t>(size_ - field.offset)) {
        Fail(LineOf(*table.get("length")), of + " reaches byte " + Hex(byte + length - 1) +
                                               ", past the record's " + std::to_string(size_) +
                                               " bytes");
      }
      field.type = FieldType::kText;
      field.control_kind = ControlKind::kLineEdit;
      field.size = static_cast<std::size_t>(length);
      // The maximum of a text is its length in characters, the figure FieldValue compares with for
      // an editor's change.
      field.max = length;
      field.codec = &FixedTextCodec();
    }
    // Comes last because it needs the offset, size, bits and radio value that the branches above
    // settle.
    Own(field, line);
    return field;
  }

  std::string CaptionText(const toml::table& table, const std::string& of) const {
    // A caption as its window shows it keeps its colon and spaces.
    const toml::node& node = *table.get("caption");
    const auto* text = node.as_string();
    if (!text || text->get().empty() || !Printable(text->get()) || text->get().size() > 200) {
      Fail(LineOf(node), "\"caption\" of " + of + " is words of at most 200 bytes");
    }
    return text->get();
  }

  int Bit(const toml::table& table, std::string_view member, const std::string& of,
          int line) const {
    const std::int64_t bit = Integer(table, member, of, line);
    if (bit < 0 || bit > 7) {
      Fail(LineOf(*table.get(member)),
           "bit " + std::to_string(bit) + " of " + of + " is outside 0 to 7");
    }
    return static_cast<int>(bit);
  }

  // The fallback applies only when the member is absent; a value outside a byte is refused, not
  // clamped.
  std::int64_t ByteValue(const toml::table& table, std::string_view member, const std::string& of,
                         std::int64_t otherwise) const {
    const std::optional<std::int64_t> value = MaybeInteger(table, member, of);
    if (!value) return otherwise;
    if (*value < 0 || *value > 255) {
      Fail(LineOf(*table.get(member)),
           Quoted(member) + " of " + of + " is " + std::to_string(*value) + ", outside 0 to 255");
    }
    return *value;
  }

  // A switch is written in one of three ways: one "bit", a list of "bits", or a whole byte with
  // "on" and "off". Mixing them is refused before anything is read. With none of them given, Bit
  // reports that "bit" is missing.
  void ReadSwitch(const toml::table& table, Field& field, const std::string& of, int line) {
    field.type = FieldType::kSwitch;
    field.control_kind = ControlKind::kCheckBox;
    const bool bit = table.contains("bit");
    const bool bits = table.contains("bits");
    const bool bytes = table.contains("on") || table.contains("off");
    if (bit && bits) Fail(LineOf(*table.get("bits")), of + " gives both \"bit\" and \"bits\"");
    if ((bit || bits) && bytes) {
      Fail(LineOf(*table.get(table.contains("on") ? "on" : "off")),
           of + " is a switch of bits: \"on\" and \"off\" are the bytes a switch of a whole "
                "byte writes; \"inverted\" makes one on where its bit is 0");
    }
    if (bytes) {
      // A whole byte: on where it holds "on"; setting it writes "on" or "off".
      if (table.contains("inverted")) {
        Fail(LineOf(*table.get("inverted")), "\"inverted\" is for a switch of bits");
      }
      // Each has its own default, so "on" = 255 alone pairs with 0, while "off" = 1 alone meets
      // the default 1 for on and is refused just below.
      field.on_value = static_cast<std::uint8_t>(ByteValue(table, "on", of, 1));
      field.off_value = static_cast<std::uint8_t>(ByteValue(table, "off", of, 0));
      if (field.on_value == field.off_value) {
        Fail(line, of + " writes " + std::to_string(field.on_value) + " for on and for off");
      }
      // `bits` stays empty, which Own takes as a claim on the whole byte.
      field.codec = &OptionByteCodec();
      return;
    }
    if (bits) {
      const toml::node& node = *table.get("bits");
      const toml::array* list = node.as_array();
      if (!list || list->empty() || list->size() > 8) {
        Fail(LineOf(node), "\"bits\" of " + of + " is a list of 1 to 8 bits, the first shown");
      }
      for (const toml::node& each : *list) {
        const auto* number = each.as_integer();
        if (!number || number->get() < 0 || number->get() > 7) {
          Fail(LineOf(each), "\"bits\" of " + of + " are bits from 0 to 7");
        }
        const int value = static_cast<int>(number->get());
        if (std::find(field.bits.begin(), field.bits.end(), value) != field.bits.end()) {
          Fail(LineOf(each), "bit " + std::to_string(value) + " is given twice in " + of);
        }
        // Kept in the order given, not sorted, because the first bit is the one shown.
        field.bits.push_back(value);
      }
    } else {
      field.bits = {Bit(table, "bit", of, line)};
    }
    bool inverted = false;
    if (const toml::node* node = table.get("inverted")) {
      const auto* flag = node->as_boolean();
      if (!flag) Fail(LineOf(*node), "\"inverted\" of " + of + " is true or false");
      inverted = flag->get();
    }
    // An inverted switch is on where its bit is 0, so the value meaning on becomes 0.
    field.on_value = inverted ? 0 : 1;
    field.codec = &BitsCodec();
  }

  void ReadChoices(const toml::table& table, Field& field, const std::string& of, int line) {
    field.type = FieldType::kList;
    field.control_kind = ControlKind::kComboBox;
    const toml::node& node = Need(table, "values", of, line);
    const toml::table* values = node.as_table();
    if (!values || values->empty()) {
      Fail(LineOf(node), "\"values\" of " + of + " is a table of labels: { 0 = \"Loud\", ... }");
    }
    std::set<std::string> labels;
    for (auto&& [name, value] : *values) {
      // A value may be written in hex, as bytes are: { 0x10 = "High" }.
      const std::string text(name.str());
      // Stays -1 for a name that is not a number, so the range check below refuses that case too.
      std::int64_t number = -1;
      const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
      const std::string digits = hex ? text.substr(2) : text;
      // At most four digits keeps stoll from overflowing. "0x10" gives 16 and "0x00FF" gives 255;
      // "300" is read and then refused by range; a bare "0x" fails as a decimal because of its x.
      const bool numeric = !digits.empty() && digits.size() <= 4 &&
                           std::all_of(digits.begin(), digits.end(), [&](char c) {
                             return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                                        : std::isdigit(static_cast<unsigned char>(c)) != 0;
                           });
      if (numeric) number = std::stoll(digits, nullptr, hex ? 16 : 10);
      if (number < 0 || number > 255) {
        Fail(LineOf(name),
             "the choice value " + Quoted(text) + " of " + of + " is outside 0 to 255");
      }
      const auto* label = value.as_string();
      if (!label || !Printable(label->get()) || label->get().size() > 200) {
        Fail(LineOf(name), "the label of " + std::to_string(number) + " in " + of +
                               " is words of at most 200 bytes");
      }
      // A label must pick out one byte, since a list's value can be given by its label.
      if (!labels.insert(label->get()).second) {
        Fail(LineOf(name), "the label " + Quoted(label->get()) + " is given twice in " + of);
      }
      for (const auto& [other, ignored] : field.choices) {
        // TOML sees 16 and 0x10 as different names, so equal values have to be caught here after
        // conversion.
        if (other == number) {
          Fail(LineOf(name), "the value " + std::to_string(number) + " is given twice in " + of);
        }
      }
      field.choices.emplace_back(static_cast<std::uint8_t>(number), label->get());
    }
    // Pairs sort by their byte first, so the front and back hold the least and greatest value.
    // Both exist because an empty table was refused above. Bytes between them may still have no
    // label.
    std::sort(field.choices.begin(), field.choices.end());
    field.min = field.choices.front().first;
    field.max = field.choices.back().first;
    field.codec = &ChoiceCodec();
  }

  // Takes the bits the field writes; a bit another field writes is refused. The two radio
  // buttons of a pair share their bit, each selecting one of its values.
  void Own(const Field& field, int line) {
    const bool radio = field.control_kind == ControlKind::kRadio;
    // A text claims all the bytes of its length, so a field lying anywhere inside it clashes.
    for (std::size_t at = field.offset; at < field.offset + field.size; ++at) {
      std::array<Owner, 8>& bits = owners_[at];
      for (int bit = 0; bit < 8; ++bit) {
        // Without listed bits the field writes whole bytes, as numbers, choices, texts and on/off
        // switches do.
        const bool writes = field.bits.empty() || std::find(field.bits.begin(), field.bits.end(),
                                                            bit) != field.bits.end();
        if (!writes) continue;
        Owner& owner = bits[static_cast<std::size_t>(bit)];
        if (owner.line != 0) {
          // Sharing needs two radio fields, different values and no third party. If values 0 and 1
          // hold bit 3, another radio on it finds two partners and is refused.
          const bool pair =
              radio && owner.radio && owner.partners == 1 && owner.radio_value != field.on_value;
          if (!pair) {
            Fail(line, "the field " + Quoted(field.key) + " shares bit " + std::to_string(bit) +
                           " of byte " + Hex(static_cast<std::int64_t>(at)) + " with the field " +
                           Quoted(owner.key) + " (line " + std::to_string(owner.line) + ")");
          }
          // The first field stays the recorded owner, so a later clash names it and not its
          // partner.
          ++owner.partners;
          continue;
        }
        owner = {field.key, line, radio, field.on_value, 1};
      }
    }
  }

  // Who writes one bit: the field's key and line for messages, and what is needed to recognise its
  // radio partner.
  struct Owner {
    std::string key;
    // 0 while the bit is free; lines in a document count from 1.
    int line = 0;
    bool radio = false;
    std::uint8_t radio_value = 0;
    // How many fields hold the bit, the owner included: 1 for a single one, 2 for a complete radio
    // pair.
    int partners = 0;
  };

  std::string where_;
  const TakenNames& taken_;
  std::size_t size_ = 0;
  // Each key with the line of its field.
  std::unordered_map<std::string, int> keys_;
  // By byte offset, then by bit; only bytes that some field covers have an entry.
  std::map<std::size_t, std::array<Owner, 8>> owners_;
};

}  // namespace

KindDescription ReadDescription(std::string_view text, std::string_view where,
                                const TakenNames& taken) {
  // Checked before parsing, so an oversized text costs no parsing work.
  if (text.size() > kMostDescriptionBytes) {
    throw DescriptionError(std::string(where) + ": it is " + std::to_string(text.size()) +
                           " bytes; a description is at most " +
                           std::to_string(kMostDescriptionBytes) + " bytes");
  }
  // A fresh Reader for each text, so no keys or bit owners carry over from one description to the
  // next.
  return Reader(where, taken).Read(text);
}

}  // namespace formats
