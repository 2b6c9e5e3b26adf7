#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
};

// One thing a file of a kind holds that its editor shows: where it lives and what it may be.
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
};

// The words for a byte a change cannot reach: "beyond the end of this 50-byte file".
std::string BeyondEndOfFile(std::size_t length);
// A change of byte `offset` of a file of `length` bytes: the save writes the file's own
// length, so a change at or past its end would be dropped. "cannot change byte 68 (0x44):
// it lies beyond the end of this 50-byte file", or empty when the byte is inside.
std::string RequireInFile(std::size_t offset, std::size_t length);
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

// One kind of file: what it is called, how large it may be, how a file of it is recognised,
// its fields, and the rules by which they are read, changed and compared. The editor and
// the command line both take every rule of a kind from here, so they write the same bytes
// for the same file and edit.
class Format {
 public:
  virtual ~Format() = default;

  // The name of the kind on the command line ("features", "gain").
  virtual std::string_view Name() const = 0;
  // What a file of it is, in a few words ("Gain table"), for dialogs and messages.
  virtual std::string_view Title() const = 0;
  // The names of its files on the handset, the first proposed in file dialogs.
  virtual std::vector<std::string_view> FileNames() const = 0;
  // The largest file it takes.
  virtual std::size_t Capacity() const = 0;
  // The one size every file of the kind has, for a kind whose files all have one.
  virtual std::optional<std::size_t> FixedSize() const { return std::nullopt; }
  // The words that refuse a larger file, after "PATH is N bytes; ".
  virtual std::string LimitText() const;
  // Why a file of these bytes is not one of this kind ("it is 4 bytes, too short to hold
  // the 10-byte header"), for "Could not read PATH: " to lead; empty when it is.
  virtual std::string Refusal(std::span<const std::uint8_t> file) const;
  // True when `file_name` (without its folder) is one of FileNames(), in any case.
  bool Owns(std::string_view file_name) const;

  // The bytes a new file of this kind starts from (empty for most kinds).
  virtual std::vector<std::uint8_t> Blank() const { return {}; }
  // The bytes an editor holds for a file read: the file itself, or a short file completed
  // from Blank() where every file of the kind has one size.
  virtual std::vector<std::uint8_t> Image(std::span<const std::uint8_t> file) const;

  // Its fields, in the editor's order, for a file of these bytes (a menu's depend on it).
  virtual std::vector<Field> Fields(const seemio::TFileBuffer& buffer) const = 0;
  // The field whose key, control name or exact caption is `name`, or none.
  virtual std::optional<Field> Find(std::string_view name, const seemio::TFileBuffer& buffer) const;

  // The field's value in the buffer, which past the end of the file holds what it holds.
  virtual Value Read(const Field& field, const seemio::TFileBuffer& buffer) const = 0;
  // Why the field can never hold `value`, whatever the file, in words that follow the field's
  // label ("holds at most 15 characters"); empty when it can.
  virtual std::string Refuse(const Field& field, const Value& value) const;
  // Why `value`, which Refuse lets through, cannot be written into this file: a byte it needs
  // lies past the file's end. Empty when it can.
  virtual std::string Reach(const Field& field, const Value& value,
                            const seemio::TFileBuffer& buffer) const;
  // Sets the field as a user's change does, touching no byte but the field's own; gives
  // the reason and changes nothing when Refuse or Reach does. A value the field already
  // holds is no change, also where its bytes lie past the end of the file.
  std::string Apply(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const;

  // Writes `value` as the bits it stands for into `bytes`, the field's own bytes from its
  // offset (cut at the buffer's end), and nothing else: the inverse of Read, for the text
  // form of a file. A value that stands for no bits of its own (a start-up option is "on"
  // for one byte value but "off" for many) writes nothing.
  virtual void WriteExact(const Field& field, const Value& value,
                          std::span<std::uint8_t> bytes) const;

  // What differs between two files of this kind, in the editor's words and order: one row
  // per field, then the bytes no field shows, then the length.
  virtual std::vector<seemio::Change> Differences(std::span<const std::uint8_t> before,
                                                  std::span<const std::uint8_t> after) const = 0;

  // What this kind's files usually are and hold, beyond the fields' own ranges: a length the
  // handset's files have, a header, records that fit. Each finding names the field it is
  // about where there is one.
  virtual std::vector<Finding> KindFindings(std::span<const std::uint8_t> file) const;

  // A buffer holding `file` as an editor reads it (its image, in a buffer of the capacity).
  seemio::TFileBuffer BufferOf(std::span<const std::uint8_t> file) const;

 protected:
  // Writes a value Refuse has let through.
  virtual void Write(const Field& field, const Value& value, seemio::TFileBuffer& buffer) const = 0;
};

// A warning for a file shorter than `usual`, the length of its kind's files: how many of its
// fields lie past its end. None for a file of that length or more.
std::vector<Finding> ShortFile(const Format& format, std::span<const std::uint8_t> file,
                               std::size_t usual);

}  // namespace formats
