#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "seemio/changes.h"
#include "seemio/file_buffer.h"

namespace formats {

// A field's value as the views show it: a check box's state, a number, or a text (a name, a
// colour as "#RRGGBB" or a standard colour's name). Texts are UTF-8.
using Value = seemio::ChangeValue;

enum class FieldType {
  kSwitch,  // a check box: on or off
  kChoice,  // one radio button of a pair: selected or not; only selecting it can be asked
  kNumber,  // a number, set within [min, max]; one read from a file may lie beyond
  kColour,  // a colour, "#RRGGBB" or a standard colour's name
  kText,    // a name, of at most `max` characters
  kList,    // one byte, one of a list of labelled values: its label, or its number where the
            // byte holds a value with none
};

// The control an editor shows a field with.
enum class ControlKind {
  kCheckBox,   // on or off
  kRadio,      // one of a pair: choosing it clears its partner
  kSlider,     // a level within [min, max]
  kLineEdit,   // a text, or a number typed as text
  kColourBox,  // a colour from a list or the colour dialog
  kTreeName,   // the label of an entry of a tree
  kComboBox,   // one of a list of labelled values
};

class Codec;

// One thing a file of a kind holds that its editor shows: where it lives, what it may be,
// how its bytes read and write, and where its control stands.
struct Field {
  // Stable, readable, independent of any window: "engineering-menu", "speakerphone-volume",
  // "colour.background-color-messages", "menu.3.name".
  std::string key;
  // The editor's words for it, as the Changes panel names it ("Engineering Menu").
  std::string label;
  // The control that shows it in its editor ("CheckBox45"), empty where none does; with the
  // exact caption, it is a name a script may also use.
  std::string control;
  std::string caption;
  // The caption as its window shows it, colons and spaces included ("Earpiece Volume: "), and
  // the object name of the label that shows it beside the control, where one does.
  std::string screen_caption;
  std::string label_control;
  // The bytes it owns, from `offset`, and within a one-byte field the bits it writes (the
  // first is the one shown); no bits for a field of whole bytes.
  std::size_t offset = 0;
  std::size_t size = 1;
  std::vector<int> bits;
  FieldType type = FieldType::kSwitch;
  std::int64_t min = 0;
  std::int64_t max = 1;  // for a text: its most characters
  // The frame or column it stands in, as the editor groups its controls; may be empty.
  std::string group;
  ControlKind control_kind = ControlKind::kCheckBox;
  // Where it stands in its group, top to bottom.
  int order = 0;
  // What the field's bits or byte hold for "on" (a check box checked, a radio button
  // selected) and what a cleared option writes.
  std::uint8_t on_value = 1;
  std::uint8_t off_value = 0;
  // A list's values and their labels, by value.
  std::vector<std::pair<std::uint8_t, std::string>> choices;
  // How its bytes read and write; the kind's own.
  const Codec* codec = nullptr;
};

// A frame or column of an editor's controls, and where it stands: columns left to right,
// frames top to bottom within a column.
struct FieldGroup {
  std::string caption;
  int column = 0;
  int row = 0;
};

// The words for a byte a change cannot reach: "beyond the end of this 50-byte file".
std::string BeyondEndOfFile(std::size_t length);
// A change of byte `offset` of a file of `length` bytes: the save writes the file's own
// length, so a change at or past its end would be dropped. "cannot change byte 68 (0x44):
// it lies beyond the end of this 50-byte file", or empty when the byte is inside.
std::string RequireInFile(std::size_t offset, std::size_t length);
// Why a byte at `offset` is none of a buffer's: "lies beyond the 1024-byte buffer, which
// holds offsets 0 to 3FF", after the offset as the user gave it; empty when it is one.
std::string ByteOutsideBuffer(std::size_t capacity, std::size_t offset);
// "has 17 characters; it holds at most 16": the words for a text longer than a field holds.
std::string HoldsAtMost(std::size_t characters, std::size_t most);
// Why `utf8` cannot be a text of 8-bit codes of at most `max` characters: "holds the
// character '€' (U+20AC), which has no 8-bit code", "has 17 characters; it holds at most
// 16"; empty when it can.
std::string CodesTextRefusal(std::string_view utf8, std::int64_t max);
// The 8-bit codes of a text value; none for a value that is no text, or a text with a
// character that has no code.
std::optional<std::string> TextCodes(const Value& value);
// Whether two file names are the same but for the case of their ASCII letters, as the
// handset's names are matched.
bool SameFileName(std::string_view a, std::string_view b);
// "Could not read PATH: REASON", the words of every refused read.
std::string CouldNotRead(std::string_view shown_path, std::string_view reason);

enum class Severity { kWarning, kError };

// Something about a file a user should hear before it goes back to the handset. It never
// stops a save.
struct Finding {
  Severity severity = Severity::kWarning;
  std::string key;   // the field it is about; empty for the file as a whole
  std::string text;  // a sentence in the editor's words
};

// A kind of file as data: what it is called, how large it may be, and its fields. Reading,
// setting, comparing, listing and checking a file of the kind are written once, over this.
struct KindDescription {
  // The name of the kind on the command line ("features", "gain").
  std::string name;
  // The name of the list of its fields in seemtool's JSON view ("features", "levels").
  std::string listing;
  // What a file of it is, in a few words ("Gain table"), for dialogs and messages.
  std::string title;
  // The names of its files on the handset, the first proposed in file dialogs.
  std::vector<std::string> file_names;
  // The largest file it takes.
  std::size_t capacity = 0;
  // The length its files have, where a description gives one: a shorter file is read, and
  // the checks say how many of its fields lie past its end.
  std::size_t size = 0;
  // The one size every file of the kind has, for a kind whose files all have one.
  std::optional<std::size_t> fixed_size;
  // The words that refuse a larger file, after "PATH is N bytes; "; empty for the usual.
  std::string limit_text;
  // The bytes a new file of this kind starts from (empty for most kinds).
  std::vector<std::uint8_t> blank;
  // A short file is completed from `blank`, every file of the kind having its size.
  bool completes_from_blank = false;
  // Its editor's frames or columns, and its fields in the order the kind lists them.
  std::vector<FieldGroup> groups;
  std::vector<Field> fields;
};

// One kind of file: its description, and the rules by which a file of it is read, changed
// and compared, written once over the fields. The editor and the command line both take
// every rule of a kind from here, so they write the same bytes for the same file and edit. A
// kind adds code only for what its description cannot say (the menu's records).
class Format {
 public:
  explicit Format(KindDescription description);
  virtual ~Format() = default;
  Format(const Format&) = delete;
  Format& operator=(const Format&) = delete;

  const KindDescription& Description() const { return d_; }
  std::string_view Name() const { return d_.name; }
  std::string_view Title() const { return d_.title; }
  std::vector<std::string_view> FileNames() const;
  std::size_t Capacity() const { return d_.capacity; }
  std::optional<std::size_t> FixedSize() const { return d_.fixed_size; }
  // The words that refuse a larger file, after "PATH is N bytes; ".
  std::string LimitText() const;
  // Why a file of these bytes is not one of this kind ("it is 4 bytes, too short to hold
  // the 10-byte header"), for "Could not read PATH: " to lead; empty when it is.
  virtual std::string Refusal(std::span<const std::uint8_t> file) const;
  // True when `file_name` (without its folder) is one of FileNames(), in any case.
  bool Owns(std::string_view file_name) const;

  // The bytes a new file of this kind starts from (empty for most kinds).
  std::vector<std::uint8_t> Blank() const { return d_.blank; }
  // The bytes an editor holds for a file read: the file itself, or a short file completed
  // from Blank() where every file of the kind has one size.
  std::vector<std::uint8_t> Image(std::span<const std::uint8_t> file) const;

  // Its fields, in the editor's order (columns, then frames, then top to bottom), for a
  // file of these bytes (a menu's depend on it).
  virtual std::vector<Field> Fields(const seemio::TFileBuffer& buffer) const;
  // The same fields in the order the kind lists them, as seemtool prints them.
  virtual std::vector<Field> ListedFields(const seemio::TFileBuffer& buffer) const;
  // Whether some file of this kind has a field of this key, whatever its length.
  virtual bool HasKey(std::string_view key) const;
  // The field whose key, control name or exact caption is `name`, or none.
  virtual std::optional<Field> Find(std::string_view name, const seemio::TFileBuffer& buffer) const;

  // The field's value in the buffer, which past the end of the file holds what it holds.
  Value Read(const Field& field, const seemio::TFileBuffer& buffer) const;
  // Why the field can never hold `value`, whatever the file, in words that follow the field's
  // label ("holds at most 15 characters"); empty when it can.
  std::string Refuse(const Field& field, const Value& value) const;
  // Why `value`, which Refuse lets through, cannot be written into this file: a byte it needs
  // lies past the file's end. Empty when it can.
  std::string Reach(const Field& field, const Value& value,
                    const seemio::TFileBuffer& buffer) const;
  // Sets the field as a user's change does, touching no byte but the field's own; gives
  // the reason and changes nothing when Refuse or Reach does. A value the field already
  // holds is no change, also where its bytes lie past the end of the file.
  std::string Apply(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const;

  // Why no file of this kind can hold `value` in the field, whatever its other bytes: a
  // value of another type, a number beyond the field's bytes, a name longer than its bytes
  // hold or with a character they cannot. Looser than Refuse: a value read from a real file
  // (a level of 119, a menu name of 16 characters) is held, and a patch carries it. Empty
  // when some file can.
  std::string RefuseHeld(const Field& field, const Value& value) const;
  // Writes a value RefuseHeld lets through as a patch carries it: as the editor sets it where
  // it can, else as much of it as the field's bytes take, and never a byte past the end of the
  // file. The bytes it leaves otherwise than a file holding the value has them travel beside
  // it as byte rows (see Differences).
  void Carry(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const;
  // The bits of each byte from the field's offset that setting it may write: its bits, or
  // every bit of its bytes.
  std::uint8_t WrittenBits(const Field& field) const;

  // Writes `value` as the bits it stands for into `bytes`, the field's own bytes from its
  // offset (cut at the buffer's end), and nothing else: the inverse of Read, for the text
  // form of a file. A value that stands for no bits of its own (a start-up option is "on"
  // for one byte value but "off" for many) writes nothing.
  void WriteExact(const Field& field, const Value& value, std::span<std::uint8_t> bytes) const;

  // What differs between two files of this kind, in the editor's words and order: one row
  // per field whose value differs, then the bytes and bits those values do not decide, then
  // the length. Carrying the field rows (Carry, in this order) into `before` and setting each
  // byte row's byte or bit to its "after" gives `after`, byte for byte, over their common
  // length: a byte a changed field writes but whose new bits its value does not decide is a
  // row of the whole byte ("byte 0x44: 10 → 20"), any other changed bit a row of its own.
  std::vector<seemio::Change> Differences(std::span<const std::uint8_t> before,
                                          std::span<const std::uint8_t> after) const;
  // The Changes row of one field between two buffers, or none when it reads the same.
  std::optional<seemio::Change> FieldChange(const Field& field, const seemio::TFileBuffer& before,
                                            const seemio::TFileBuffer& after) const;

  // What this kind's files usually are and hold, beyond the fields' own ranges: a length the
  // handset's files have, a header, records that fit. Each finding names the field it is
  // about where there is one.
  virtual std::vector<Finding> KindFindings(std::span<const std::uint8_t> file) const;
  // The field as a finding names it, at the start of a sentence: its label, by default.
  virtual std::string FindingName(const Field& field) const { return field.label; }

  // A buffer holding `file` as an editor reads it (its image, in a buffer of the capacity).
  seemio::TFileBuffer BufferOf(std::span<const std::uint8_t> file) const;

  // The description's fields in the editor's order, worked out on first use (with the names
  // that find them): a program knows every kind, and asks for the fields of one or two.
  const std::vector<Field>& ScreenOrder() const;

 private:
  void Arrange() const;

  KindDescription d_;
  mutable std::once_flag arranged_;
  mutable std::vector<Field> screen_order_;
  // Each key, control name and caption, to the first field in screen order that has it.
  mutable std::unordered_map<std::string_view, std::size_t> names_;
};

// How the bytes of one field read and write. One codec serves every field of its sort; what
// differs between them (offset, bits, on and off values, range) is the field's.
class Codec {
 public:
  virtual ~Codec() = default;
  virtual Value Read(const Field& field, const seemio::TFileBuffer& buffer) const = 0;
  // Why the field can never take `value`, beyond its type and range; empty when it can.
  virtual std::string Refuse(const Field& field, const Value& value) const;
  // Why `value` cannot be written into a file of `length` bytes; by default, when the field's
  // first byte lies past its end.
  virtual std::string Reach(const Field& field, const Value& value, std::size_t length) const;
  // Writes a value Refuse and Reach let through, as a user's change does.
  virtual void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const = 0;
  // Writes the bits the value stands for, and nothing else (see Format::WriteExact).
  virtual void WriteExact(const Field& field, const Value& value,
                          std::span<std::uint8_t> bytes) const;
  // Whether a file of `length` bytes holds the field, so that two files can be compared on
  // it; by default, when its first byte lies inside.
  virtual bool In(const Field& field, std::size_t length) const;
  // Why no file holds `value` in the field, beyond its type (see Format::RefuseHeld); by
  // default, none.
  virtual std::string RefuseHeld(const Field& field, const Value& value) const;
  // Writes a value RefuseHeld lets through; by default as Write does, which takes every such
  // value. The buffer's bytes past the file's end are put back after it.
  virtual void Carry(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const;
};

// A warning for a file shorter than `usual`, the length of its kind's files: how many of its
// fields lie past its end. None for a file of that length or more.
std::vector<Finding> ShortFile(const Format& format, std::span<const std::uint8_t> file,
                               std::size_t usual);

}  // namespace formats
