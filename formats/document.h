#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/format.h"
#include "seemio/baseline.h"
#include "seemio/changes.h"
#include "seemio/file_buffer.h"

namespace formats {

// One file of a kind as an editor holds it: the bytes being edited, in a buffer of the
// kind's capacity, and the bytes as read or saved. Windows bind their controls to its fields
// and hold no bytes of their own.
//
// As on the handset's own tools, a file read replaces only its own length of the buffer:
// past the end of a short file the buffer keeps what an earlier, longer file left, which the
// fields there show but a save never writes.
class Document {
 public:
  explicit Document(const Format& format);

  const Format& Kind() const { return *format_; }
  const seemio::TFileBuffer& Buffer() const { return buffer_; }
  // What a save writes.
  std::span<const std::uint8_t> Bytes() const { return buffer_.Contents(); }
  std::size_t Length() const { return buffer_.Length(); }

  // The bytes last read or saved; set once a file was read or a new one started.
  bool HasBaseline() const { return baseline_.IsSet(); }
  std::span<const std::uint8_t> Baseline() const { return baseline_.Bytes(); }
  // True when what a save would write differs from the file as read or saved.
  bool IsModified() const { return baseline_.Differs(Bytes()); }
  // The rows of the Changes panel: Baseline() against Bytes().
  std::vector<seemio::Change> Changes() const;

  // A file was read: its image (Format::Image) is taken, and the file itself is the baseline,
  // so a short file that a save would complete shows as changed. Refuses (throws
  // std::length_error) a file larger than the capacity; nothing changes then.
  void Load(std::span<const std::uint8_t> file);
  // A new file of the kind (Format::Blank), which is also the baseline.
  void StartNew();
  // The bytes were saved: they are the new baseline.
  void Saved() { baseline_.Set(Bytes()); }

  std::vector<Field> Fields() const { return format_->Fields(buffer_); }
  std::optional<Field> Find(std::string_view name) const { return format_->Find(name, buffer_); }
  Value Get(const Field& field) const { return format_->Read(field, buffer_); }
  // Sets a field as the user's change; gives why not, changing nothing, when it cannot.
  std::string Set(const Field& field, const Value& value) {
    return format_->Apply(field, value, buffer_);
  }
  // One bit of any byte inside the buffer, as the bit setting dialog changes it.
  bool Bit(std::size_t offset, int bit) const;
  void SetBit(std::size_t offset, int bit, bool on);

  // The file's bytes, for undo to put back.
  std::vector<std::uint8_t> Snapshot() const;
  void Restore(std::span<const std::uint8_t> snapshot);

 private:
  const Format* format_;
  seemio::TFileBuffer buffer_;
  seemio::Baseline baseline_;
};

}  // namespace formats
