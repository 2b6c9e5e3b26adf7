#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/format.h"
#include "seemio/baseline.h"
#include "seemio/changes.h"
#include "seemio/file_buffer.h"

namespace formats {

// One file of a kind as an editor holds it: the bytes being edited, in a buffer of the kind's
// capacity, the bytes as read or saved, and the history of the user's changes. It tells its
// observers of every change of its bytes, whatever made it (a control, the bit dialog, a
// patch, undo, a file read), so that every view of it (controls, title, Changes panel,
// checks) updates from that one notice.
//
// As on the handset's own tools, a file read replaces only its own length of the buffer:
// past the end of a short file the buffer keeps what an earlier, longer file left, which the
// fields there show but a save never writes.
class Document {
 public:
  // What a notice tells.
  enum class Event {
    kEdited,    // the user's change, or a patch
    kUndone,    // undo or redo
    kReplaced,  // a file was read, or a new file started: history and baseline start again
    kSaved,     // the bytes were saved: they are the new baseline
  };
  struct Notice {
    Event event;
    // The one field an edit changed, where it changed one field only.
    const Field* field = nullptr;
  };
  using Observer = std::function<void(const Notice&)>;

  explicit Document(const Format& format);
  // Observers belong to the document they were added to: a copy starts without them and with
  // the history, a moved-to document keeps neither side's.
  Document(const Document& other);
  Document& operator=(const Document& other);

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
  void Saved();
  // The changes are dropped: the document holds the file as read or saved again, and its
  // history starts again.
  void Revert();

  std::vector<Field> Fields() const { return format_->Fields(buffer_); }
  std::optional<Field> Find(std::string_view name) const { return format_->Find(name, buffer_); }
  Value Get(const Field& field) const { return format_->Read(field, buffer_); }
  // Sets a field as the user's change, one step of the history; consecutive steps with the
  // same non-zero `merge` key become one (a slider being dragged, a field being typed in).
  // Gives why not, changing nothing, when the field cannot take the value.
  std::string Set(const Field& field, const Value& value, int merge = 0);
  // One bit of any byte inside the buffer, as the bit setting dialog changes it.
  bool Bit(std::size_t offset, int bit) const;
  void SetBit(std::size_t offset, int bit, bool on);

  // The file's bytes, to put back what a failed run of changes made.
  std::vector<std::uint8_t> Snapshot() const;
  void Restore(std::span<const std::uint8_t> snapshot);

  // Changes made while a group is open are one step of the history, named by the field it
  // changes where it changes one, else `name` ("patch tweaks.json"); observers hear of them
  // once, as the group closes.
  class Group {
   public:
    ~Group();
    Group(Group&& other) noexcept;
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    Group& operator=(Group&&) = delete;

   private:
    friend class Document;
    Group(Document* document, std::string name);
    Document* document_;
    std::string name_;
    std::vector<std::uint8_t> before_;
  };
  [[nodiscard]] Group OpenGroup(std::string name);

  // -- History. A file read or a new file starts it again; a save keeps it.
  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // The step undo or redo takes, in the Changes panel's words ("Engineering Menu: off → on").
  std::string UndoName() const;
  std::string RedoName() const;
  void Undo();
  void Redo();
  // Steps done and undone, for a view that shows how many.
  std::size_t StepCount() const { return steps_.size(); }
  // A command-line run keeps no history: each change is made once.
  void KeepHistory(bool keep) { keep_history_ = keep; }

  // -- Observers.
  int Observe(Observer observer);
  void StopObserving(int id);

 private:
  // One step: the bytes it changed, from `offset`, before and after.
  struct Step {
    std::string name;
    int merge = 0;
    std::size_t offset = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    // For a step of one field, what it held first: a merged step is named from it to the
    // field's value now.
    std::optional<Field> field;
    Value first_value;
  };
  void Record(Step step);
  void Tell(const Notice& notice);
  std::string NameOf(const Field& field, const Value& was, const Value& is) const;
  // The name of a change of the bytes from `offset`: by the field it changes where it
  // changes one, else `fallback`.
  std::string NameOfBytes(std::size_t offset, std::span<const std::uint8_t> before,
                          std::span<const std::uint8_t> after, const std::string& fallback) const;
  void Put(std::size_t offset, std::span<const std::uint8_t> bytes);

  const Format* format_;
  seemio::TFileBuffer buffer_;
  seemio::Baseline baseline_;
  std::vector<Step> steps_;
  std::size_t done_ = 0;
  bool keep_history_ = true;
  int groups_open_ = 0;
  std::vector<std::pair<int, Observer>> observers_;
  int next_observer_ = 1;
};

}  // namespace formats
