#include "formats/text_form.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "formats/json_stream.h"
#include "formats/json_values.h"
#include "formats/json_writer.h"
#include "formats/kinds.h"
#include "seemio/codes.h"
#include "seemio/hex_digit.h"

namespace formats {
namespace {

constexpr std::size_t kBytesPerLine = 16;

// The bits of a field's bytes that `value` stands for, over `size` bytes: those WriteExact
// sets the same way over bytes of all zeros and of all ones.
std::vector<std::uint8_t> StandsFor(const Format& format, const Field& field, const Value& value,
                                    std::size_t size) {
  std::vector<std::uint8_t> zeros(size, 0x00);
  std::vector<std::uint8_t> ones(size, 0xFF);
  format.WriteExact(field, value, zeros);
  format.WriteExact(field, value, ones);
  std::vector<std::uint8_t> mask(size);
  for (std::size_t i = 0; i < size; ++i) mask[i] = static_cast<std::uint8_t>(~(zeros[i] ^ ones[i]));
  return mask;
}

// Whether `value` written as the bits it stands for leaves `bytes` as they are.
bool GivesBack(const Format& format, const Field& field, const Value& value,
               std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> again(bytes.begin(), bytes.end());
  format.WriteExact(field, value, again);
  return std::equal(again.begin(), again.end(), bytes.begin(), bytes.end());
}

// The bits of a field's bytes that its value stands for, as StandsFor says. None where the
// file holds bytes the value cannot give back (an odd name area another program wrote), so
// those stay with the other bytes.
std::vector<std::uint8_t> ExactBits(const Format& format, const Field& field, const Value& value,
                                    std::span<const std::uint8_t> bytes) {
  if (!GivesBack(format, field, value, bytes)) return std::vector<std::uint8_t>(bytes.size(), 0);
  return StandsFor(format, field, value, bytes.size());
}

// A field as the text form gives it, once its key is known to the file.
struct Wanted {
  Field field;
  Value value;
  std::size_t index;  // in "fields"
};

std::string EntryPlace(std::size_t n) { return "fields[" + std::to_string(n) + "]"; }

std::span<const std::uint8_t> FieldBytes(const seemio::TFileBuffer& buffer, const Field& field) {
  const auto all = buffer.Bytes();
  const std::size_t start = std::min(field.offset, all.size());
  return all.subspan(start, std::min(field.size, all.size() - start));
}

constexpr char kDigits[] = "0123456789ABCDEF";

std::string Hex(std::size_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0 && value != 0; --i, value >>= 4) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  }
  for (; value != 0; value >>= 4) text.insert(text.begin(), kDigits[value & 0xF]);
  return text;
}

std::string Text(const Format& format, std::span<const std::uint8_t> file,
                 const std::vector<Field>& fields, const std::vector<Value>& values,
                 std::span<const std::uint8_t> other) {
  std::string text;
  // About a line of a hundred characters a field and three characters a byte: the text is
  // built in one block, not copied over as it grows.
  text.reserve(256 + fields.size() * 128 + other.size() * 3 + other.size() / kBytesPerLine * 16);
  text += "{\n  \"kind\": ";
  text += JsonText(std::string(format.Name()));
  text += ",\n  \"length\": ";
  text += std::to_string(file.size());
  text += ",\n  \"fields\": [";
  JsonWriter line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields[i];
    line.Clear();
    line.BeginObject()
        .Field("key", field.key)
        .Field("label", field.label)
        .Field("offset", static_cast<unsigned long>(field.offset));
    if (!field.bits.empty()) {
      line.Key("bits").BeginArray();
      for (const int bit : field.bits) line.Number(bit);
      line.EndArray();
    } else {
      line.Field("size", static_cast<unsigned long>(field.size));
    }
    line.Key("value");
    WriteValue(line, values[i]);
    line.EndObject();
    text += i == 0 ? "\n    " : ",\n    ";
    text += line.Text();
  }
  text += fields.empty() ? "],\n" : "\n  ],\n";
  text += "  \"other_bytes\": [";
  const int digits = file.size() > 0x10000 ? 5 : 4;
  for (std::size_t at = 0; at < other.size(); at += kBytesPerLine) {
    text += at == 0 ? "\n    \"" : "\",\n    \"";
    text += Hex(at, digits);
    text += ':';
    for (std::size_t i = at; i < std::min(at + kBytesPerLine, other.size()); ++i) {
      text += ' ';
      text += kDigits[other[i] >> 4];
      text += kDigits[other[i] & 0xF];
    }
  }
  text += other.empty() ? "]\n" : "\"\n  ]\n";
  text += "}\n";
  return text;
}

// The file the other bytes and the values make: each value that is not already what the
// other bytes give is written as the bits it stands for, or, for a value that stands for
// none, as the editor would set it. With `conflicts`, a byte is named there where the other
// bytes give the field a value of their own, neither the field's nor the one they give with
// the field's bits cleared as an export leaves them, and set some of those bits otherwise.
// A value changed in the fields list writes over bits the old value had left to the other
// bytes (a longer name over the bytes after a shorter one's zero): that is no contradiction.
std::vector<std::uint8_t> Rebuild(const Format& format, std::span<const std::uint8_t> other,
                                  const std::vector<Wanted>& wanted,
                                  std::vector<std::string>* conflicts = nullptr) {
  seemio::TFileBuffer buffer = format.BufferOf(other);
  seemio::TFileBuffer given = format.BufferOf(other);
  for (const auto& [field, value, index] : wanted) {
    if (format.Read(field, buffer) == value) continue;
    const std::span<const std::uint8_t> now = FieldBytes(buffer, field);
    std::vector<std::uint8_t> bytes(now.begin(), now.end());
    format.WriteExact(field, value, bytes);
    if (conflicts) {
      const std::span<const std::uint8_t> stated = FieldBytes(given, field);
      const Value says = format.Read(field, given);
      const std::vector<std::uint8_t> mask = StandsFor(format, field, value, bytes.size());
      // What the other bytes give with the value's bits cleared: read in place, then put back.
      const std::vector<std::uint8_t> kept(stated.begin(), stated.end());
      std::vector<std::uint8_t> cleared = kept;
      for (std::size_t i = 0; i < cleared.size(); ++i)
        cleared[i] &= static_cast<std::uint8_t>(~mask[i]);
      given.Write(field.offset, cleared);
      const Value blank = format.Read(field, given);
      given.Write(field.offset, kept);
      if (says != value && says != blank && GivesBack(format, field, says, kept)) {
        for (std::size_t i = 0; i < bytes.size() && field.offset + i < other.size(); ++i) {
          const std::uint8_t in_other = other[field.offset + i];
          if ((in_other & mask[i]) == 0 || (in_other & mask[i]) == (bytes[i] & mask[i])) continue;
          char line[96];
          std::snprintf(line, sizeof line, "byte 0x%02zX is %02X in other_bytes, but ",
                        field.offset + i, in_other);
          char made[16];
          std::snprintf(made, sizeof made, "%02X", bytes[i]);
          conflicts->push_back(line + EntryPlace(index) + " (" + field.key + "), " +
                               QuotedValue(value) + ", makes it " + made);
        }
      }
    }
    buffer.Write(field.offset, bytes);
    if (format.Read(field, buffer) != value) format.Apply(field, value, buffer);
  }
  return std::vector<std::uint8_t>(
      buffer.Bytes().begin(), buffer.Bytes().begin() + static_cast<std::ptrdiff_t>(other.size()));
}

}  // namespace

std::string ExportText(const Format& format, std::span<const std::uint8_t> file) {
  const seemio::TFileBuffer buffer = format.BufferOf(file);
  const std::vector<Field> fields = format.Fields(buffer);
  std::vector<Value> values;
  values.reserve(fields.size());
  std::vector<std::uint8_t> other(file.begin(), file.end());
  for (const Field& field : fields) {
    values.push_back(format.Read(field, buffer));
    const std::span<const std::uint8_t> bytes = FieldBytes(buffer, field);
    const std::vector<std::uint8_t> mask = ExactBits(format, field, values.back(), bytes);
    for (std::size_t i = 0; i < mask.size() && field.offset + i < other.size(); ++i) {
      other[field.offset + i] &= static_cast<std::uint8_t>(~mask[i]);
    }
  }
  // Whatever the fields cannot give back, the other bytes carry as they are.
  std::vector<Wanted> wanted;
  wanted.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) wanted.push_back({fields[i], values[i], i});
  const std::vector<std::uint8_t> again = Rebuild(format, other, wanted);
  if (!std::equal(again.begin(), again.end(), file.begin(), file.end())) {
    other.assign(file.begin(), file.end());
  }
  return Text(format, file, fields, values, other);
}

namespace {

// A field of the text form, as read.
struct Entry {
  std::size_t index = 0;
  std::string key;
  TakenValue value;
  bool shaped = false;  // an object with a "key" that is a text and a "value"
};

// Longer than any key of any kind: a longer one is kept only as far as a message shows it.
constexpr std::size_t kLongestKey = 256;

constexpr std::string_view kFormNames[] = {"kind", "length", "fields", "other_bytes"};
enum FormMember { kKind, kLength, kFields, kOtherBytes };
constexpr std::string_view kEntryNames[] = {"key", "label", "offset", "bits", "size", "value"};
enum EntryMember { kEntryKey, kEntryLabel, kEntryOffset, kEntryBits, kEntrySize, kEntryValue };

// What the document says about one of its parts, once known: right, or its first fault.
struct Verdict {
  bool known = false;
  std::string fault;  // empty when right
  bool conflicting = false;

  void Fault(std::string text, bool conflict = false) {
    if (known) return;
    known = true;
    fault = std::move(text);
    conflicting = conflict;
  }
  void Right() { known = true; }
  // Throws the fault, if there is one.
  void Throw() const {
    if (fault.empty()) return;
    if (conflicting) throw ConflictingText(fault);
    throw MalformedText(fault);
  }
};

// Reads a text form as the reader goes, keeping the kind, the length, the other bytes and the
// fields (of each no more than the largest file of any kind has bytes), and nothing else. Its parts
// are judged in the order its messages have always come in (kind, length, other bytes, the file
// itself, fields), each once what it needs is known; the first fault decided stops the reading.
class TextFormReader final : public JsonItemEvents {
 public:
  explicit TextFormReader(std::string_view text) : text_(text) {}

  // After the whole document: its first fault, or the fields it gives.
  std::vector<Wanted> Finish() {
    Missing(kind_, kKind);
    Missing(length_, kLength);
    Missing(other_, kOtherBytes);
    Missing(fields_, kFields);
    Decide();
    return std::move(wanted_);
  }

  const Format& Kind() const { return *format_; }
  std::size_t Length() const { return static_cast<std::size_t>(length_value_); }
  std::vector<std::uint8_t>& Other() { return bytes_; }

 private:
  enum class Where { kStart, kRoot, kFields, kEntry, kOtherBytes, kEnd };

  void Missing(Verdict& verdict, FormMember member) {
    if (!members_.Has(member)) {
      verdict.Fault("the document has no \"" + std::string(kFormNames[member]) + "\"");
    }
  }

  void Item(const JsonItem& item) override {
    switch (where_) {
      case Where::kStart:
        if (item.type != JsonItem::Type::kObject) {
          throw MalformedText("the document is not a JSON object");
        }
        where_ = Where::kRoot;
        return;
      case Where::kRoot:
        return RootValue(item);
      case Where::kFields:
        return FieldsItem(item);
      case Where::kEntry:
        return EntryValue(item);
      case Where::kOtherBytes:
        return Line(item);
      case Where::kEnd:
        return;
    }
  }

  void Close() override {
    switch (where_) {
      case Where::kEntry:
        where_ = Where::kFields;
        return EndEntry();
      case Where::kFields:
        where_ = Where::kRoot;
        fields_closed_ = true;
        return Decide();
      case Where::kOtherBytes:
        where_ = Where::kRoot;
        other_closed_ = true;
        return Decide();
      default:
        where_ = Where::kEnd;
    }
  }

  void Member(std::string_view name, std::size_t offset) override {
    const bool root = where_ == Where::kRoot;
    member_ = (root ? members_ : entry_members_).Of(name);
    if (member_ == JsonMembers::kTwice) {
      JsonMembers::Twice(root ? std::string() : EntryPlace(next_entry_), name, text_, offset);
    }
  }

  void RootValue(const JsonItem& item) {
    if (!(item.type == JsonItem::Type::kArray && (member_ == kFields || member_ == kOtherBytes))) {
      Skip(item);
    }
    switch (member_) {
      case kKind:
        format_ = item.type == JsonItem::Type::kString ? FormatNamed(item.text) : nullptr;
        if (format_) {
          kind_.Right();
        } else {
          const std::string shown =
              item.type == JsonItem::Type::kString ? QuotedText(item.text) : Taken(item).other;
          kind_.Fault("kind: " + shown + " is no kind of file this program knows");
        }
        return Decide();
      case kLength:
        length_read_ = true;
        length_value_ = item.type == JsonItem::Type::kInteger ? item.integer : -1;
        return Decide();
      case kFields:
        if (item.type != JsonItem::Type::kArray) {
          fields_.Fault("fields: a list of fields");
          return Decide();
        }
        where_ = Where::kFields;
        return;
      case kOtherBytes:
        if (item.type != JsonItem::Type::kArray) {
          other_.Fault("other_bytes: a list of lines of hex bytes");
          return Decide();
        }
        where_ = Where::kOtherBytes;
        return;
      default:
        return;
    }
  }

  void FieldsItem(const JsonItem& item) {
    const std::size_t n = next_entry_;
    if (stopped_) return Skip(item);
    if (item.type == JsonItem::Type::kObject) {
      where_ = Where::kEntry;
      entry_ = Entry{};
      entry_.index = n;
      key_is_text_ = false;
      entry_members_.Clear();
      return;
    }
    Skip(item);
    ++next_entry_;
    Entry wrong;
    wrong.index = n;
    Keep(std::move(wrong));
  }

  void EntryValue(const JsonItem& item) {
    Skip(item);
    if (member_ == kEntryKey && item.type == JsonItem::Type::kString) {
      entry_.key = std::string(item.text.substr(0, kLongestKey));
      key_is_text_ = true;
    } else if (member_ == kEntryKey) {
      key_is_text_ = false;
    } else if (member_ == kEntryValue) {
      entry_.value = Taken(item);
    }
  }

  void EndEntry() {
    ++next_entry_;
    entry_.shaped =
        entry_members_.Has(kEntryKey) && key_is_text_ && entry_members_.Has(kEntryValue);
    Keep(std::move(entry_));
  }

  // Keeps a field up to the first that is wrong whatever the file; more fields than the largest
  // file of any kind has bytes must name one twice or one the file has not, so the list is
  // kept no further.
  void Keep(Entry&& entry) {
    const bool wrong = !entry.shaped || !entry.value.value;
    entries_.push_back(std::move(entry));
    if (wrong) {
      entry_fault_ = true;
      stopped_ = true;
      Decide();
    } else if (entries_.size() > most_bytes_) {
      stopped_ = true;
    }
  }

  void Line(const JsonItem& item) {
    if (!other_lines_fault_.empty()) return Skip(item);
    const std::size_t n = line_++;
    const auto place = [n] { return "other_bytes[" + std::to_string(n) + "]"; };
    if (item.type != JsonItem::Type::kString) {
      Skip(item);
      other_lines_fault_ = place() + ": a line of hex bytes";
      return Decide();
    }
    const std::string_view line = item.text;
    const std::size_t colon = line.find(':');
    std::size_t offset =
        colon == 0 || colon == std::string_view::npos || colon > 8 ? std::string_view::npos : 0;
    for (std::size_t i = 0; offset != std::string_view::npos && i < colon; ++i) {
      const int digit = seemio::HexDigit(line[i]);
      offset = digit < 0 ? std::string_view::npos : offset * 16 + static_cast<std::size_t>(digit);
    }
    if (offset != count_) {
      other_lines_fault_ =
          place() + ": the line should begin with the offset " + Hex(count_, 4) + ":";
      return Decide();
    }
    for (std::size_t at = colon + 1; at < line.size();) {
      if (line[at] == ' ') {
        ++at;
        continue;
      }
      const int high = seemio::HexDigit(line[at]);
      const int low = at + 1 < line.size() ? seemio::HexDigit(line[at + 1]) : -1;
      if (high < 0 || low < 0) {
        other_lines_fault_ = place() + ": " + QuotedText(line.substr(at, 2)) + " is not a hex byte";
        return Decide();
      }
      // Counted all, kept as far as the largest file of any kind.
      if (count_ < most_bytes_) bytes_.push_back(static_cast<std::uint8_t>(high * 16 + low));
      ++count_;
      at += 2;
    }
  }

  // Judges each part whose turn has come and that can be judged; throws the first fault.
  void Decide() {
    if (!kind_.known) return;
    kind_.Throw();
    if (!length_.known) {
      if (!length_read_) return;
      if (length_value_ < 0 || static_cast<std::uint64_t>(length_value_) > format_->Capacity()) {
        length_.Fault("length: a number of bytes from 0 to " + std::to_string(format_->Capacity()));
      } else {
        length_.Right();
      }
    }
    length_.Throw();
    if (!other_.known) {
      if (!other_lines_fault_.empty()) {
        other_.Fault(other_lines_fault_);
      } else if (!other_closed_) {
        return;
      } else if (count_ != Length()) {
        other_.Fault("other_bytes: " + std::to_string(count_) + " bytes, where length says " +
                     std::to_string(Length()));
      } else {
        other_.Right();
      }
    }
    other_.Throw();
    if (!file_.known) {
      if (const std::string refusal = format_->Refusal(bytes_); !refusal.empty()) {
        file_.Fault("the file " + refusal, true);
      } else {
        file_.Right();
      }
    }
    file_.Throw();
    if (!fields_.known) {
      if (!fields_closed_ && !entry_fault_) return;
      JudgeFields();
    }
    fields_.Throw();
  }

  // Each field kept, in order, against the file the other bytes make.
  void JudgeFields() {
    const seemio::TFileBuffer buffer = format_->BufferOf(bytes_);
    std::map<std::string, std::size_t, std::less<>> seen;
    for (Entry& entry : entries_) {
      const std::string place = EntryPlace(entry.index);
      if (!entry.shaped) {
        return fields_.Fault(place + ": a field with a \"key\" and a \"value\"");
      }
      const std::optional<Field> field = format_->Find(entry.key, buffer);
      if (!field || field->key != entry.key) {
        return fields_.Fault(place + ".key: a " + std::string(format_->Name()) +
                             " file has no field " + QuotedText(entry.key));
      }
      if (!seen.emplace(entry.key, entry.index).second) {
        return fields_.Fault(place + ".key: " + QuotedText(entry.key) + " is listed twice");
      }
      if (!entry.value.value) {
        return fields_.Fault(NotAValue(place + ".value", entry.value.other).what());
      }
      try {
        FieldValue(*field, *entry.value.value, place, ".value", NumberRange::kBytes);
      } catch (const MalformedText& error) {
        return fields_.Fault(error.what());
      }
      wanted_.push_back({*field, std::move(*entry.value.value), entry.index});
    }
    fields_.Right();
  }

  std::string_view text_;
  Where where_ = Where::kStart;
  int member_ = -1;
  JsonMembers members_{kFormNames};
  JsonMembers entry_members_{kEntryNames};
  Verdict kind_, length_, other_, file_, fields_;
  const Format* format_ = nullptr;
  bool length_read_ = false;
  std::int64_t length_value_ = -1;
  // "other_bytes"
  std::vector<std::uint8_t> bytes_;
  std::size_t count_ = 0;  // bytes given, also past those kept
  const std::size_t most_bytes_ = LargestCapacity() + 1;
  std::size_t line_ = 0;
  std::string other_lines_fault_;
  bool other_closed_ = false;
  // "fields"
  Entry entry_;
  bool key_is_text_ = false;
  std::size_t next_entry_ = 0;
  std::vector<Entry> entries_;
  bool entry_fault_ = false;  // the last entry kept is wrong whatever the file
  bool stopped_ = false;      // no more entries are kept
  bool fields_closed_ = false;
  std::vector<Wanted> wanted_;
};
}  // namespace

Imported ImportText(std::string_view text, JsonRead read) {
  TextFormReader reader(text);
  read(text, reader);
  const std::vector<Wanted> wanted = reader.Finish();
  const Format& format = reader.Kind();
  const std::vector<std::uint8_t>& other = reader.Other();

  // Every field the file has is given: one left out would be taken from bytes the export
  // cleared.
  std::set<std::string_view> listed;
  for (const Wanted& w : wanted) listed.insert(w.field.key);
  std::vector<std::string> missing;
  for (const Field& field : format.Fields(format.BufferOf(other))) {
    if (!listed.contains(field.key)) missing.push_back(field.key);
  }
  if (!missing.empty()) {
    throw MalformedText(
        "fields: the field " + QuotedText(missing.front()) + " is missing" +
        (missing.size() > 1 ? ", and " + std::to_string(missing.size() - 1) + " more" : "") +
        "; a text form gives every field of its file");
  }

  std::vector<std::string> contradictions;
  std::vector<std::uint8_t> file = Rebuild(format, other, wanted, &contradictions);
  if (!contradictions.empty()) {
    constexpr std::size_t kMostNamed = 8;
    std::string named;
    for (std::size_t i = 0; i < std::min(contradictions.size(), kMostNamed); ++i) {
      named += (i == 0 ? "" : "; ") + contradictions[i];
    }
    if (contradictions.size() > kMostNamed) {
      named += "; and " + std::to_string(contradictions.size() - kMostNamed) + " more bytes";
    }
    throw ConflictingText(named);
  }
  // What the file says now is what the document says, field by field, or the values could
  // not stand together.
  const seemio::TFileBuffer result = format.BufferOf(file);
  std::string conflicts;
  for (const auto& [field, value, index] : wanted) {
    const Value now = format.Read(field, result);
    if (now == value) continue;
    if (!conflicts.empty()) conflicts += "; ";
    conflicts += EntryPlace(index) + " (" + field.key + ") is " + QuotedValue(value) +
                 " but the file would hold " + QuotedValue(now);
    if (field.offset >= file.size()) conflicts += ", as it lies " + BeyondEndOfFile(file.size());
  }
  if (!conflicts.empty()) throw ConflictingText(conflicts);
  return {&format, std::move(file)};
}

}  // namespace formats
