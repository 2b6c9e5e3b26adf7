/*
 * Keeps the bytes of one file under edit and turns changes to them into undo steps and notices.
 * With history kept, Set and SetBit write to the buffer first, then hand the bytes before and
 * after to Record, which merges or appends a step. Steps below the index done_ are in effect and
 * those from it on are undone; Undo and Redo move that index and write stored bytes back. While
 * groups_open_ is above zero, Set, SetBit and Restore neither record nor tell, and the last group
 * to close records the difference from its snapshot.
 */
#include "formats/document.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace formats {

// Only a pointer to the format is kept, so the format must outlive the document and its copies.
Document::Document(const Format& format) : format_(&format), buffer_(format.Capacity()) {}

// groups_open_ is left at 0: a group open on the other document closes there, so it must not hold
// back this copy's steps.
Document::Document(const Document& other)
    : format_(other.format_),
      buffer_(other.buffer_),
      baseline_(other.baseline_),
      steps_(other.steps_),
      done_(other.done_),
      keep_history_(other.keep_history_) {}

// This document keeps its own observers and open group count. They are told of a replacement,
// although the history is taken from the other document rather than cleared.
Document& Document::operator=(const Document& other) {
  if (this == &other) return *this;
  format_ = other.format_;
  buffer_ = other.buffer_;
  baseline_ = other.baseline_;
  steps_ = other.steps_;
  done_ = other.done_;
  keep_history_ = other.keep_history_;
  Tell({Event::kReplaced});
  return *this;
}

std::vector<seemio::Change> Document::Changes() const {
  if (!HasBaseline()) return {};
  return format_->Differences(Baseline(), Bytes());
}

void Document::Load(std::span<const std::uint8_t> file) {
  const std::vector<std::uint8_t> image = format_->Image(file);
  // The file's own size is tested too, since Image may cut a file to the blank's length and the
  // cut image would fit. The throw comes before the baseline and history are touched.
  if (file.size() > buffer_.Capacity() || !buffer_.Assign(image)) {
    throw std::length_error("a file of " + std::to_string(file.size()) +
                            " bytes does not fit the " + std::to_string(buffer_.Capacity()) +
                            "-byte buffer");
  }
  baseline_.Set(file);
  // Steps hold offsets and bytes of the old contents, so undoing one over the new file would
  // corrupt it.
  steps_.clear();
  done_ = 0;
  Tell({Event::kReplaced});
}

void Document::StartNew() {
  buffer_.Assign(format_->Blank());
  baseline_.Set(Bytes());
  steps_.clear();
  done_ = 0;
  Tell({Event::kReplaced});
}

void Document::Revert() {
  if (!HasBaseline()) return;
  // A copy is needed because Load sets the baseline from the span it is given, which would
  // otherwise view the baseline being replaced.
  const std::vector<std::uint8_t> baseline(Baseline().begin(), Baseline().end());
  Load(baseline);
}

void Document::Saved() {
  baseline_.Set(Bytes());
  Tell({Event::kSaved});
}

std::string Document::NameOf(const Field& field, const Value& was, const Value& is) const {
  return seemio::ChangeText(
      {field.label, field.offset,
       field.bits.empty() ? std::nullopt : std::optional<int>(field.bits.front()), was, is,
       field.key});
}

std::string Document::Set(const Field& field, const Value& value, int merge) {
  if (!keep_history_) {
    // Apply also returns an empty text for a value the field already holds, so without history
    // observers are told then as well.
    std::string refusal = format_->Apply(field, value, buffer_);
    if (refusal.empty() && groups_open_ == 0) Tell({Event::kEdited, &field});
    return refusal;
  }
  // A field writes its own bytes only: they are all the step needs to keep.
  const std::size_t end = std::min(field.offset + field.size, buffer_.Capacity());
  // Clamping keeps the range inside the buffer. With a capacity of 16, a field of 4 bytes at 14
  // gives bytes 14 and 15, and one at 20 gives an empty range at 16.
  const std::size_t offset = std::min(field.offset, end);
  const auto span_of = [&] { return buffer_.Bytes().subspan(offset, end - offset); };
  std::vector<std::uint8_t> before(span_of().begin(), span_of().end());
  // Read before Apply overwrites the bytes, as the step's name needs the old value.
  Value was = Get(field);
  if (std::string refusal = format_->Apply(field, value, buffer_); !refusal.empty()) {
    return refusal;
  }
  std::vector<std::uint8_t> after(span_of().begin(), span_of().end());
  if (after == before) return {};
  Step step;
  step.merge = merge;
  step.offset = offset;
  step.before = std::move(before);
  step.after = std::move(after);
  step.field = field;
  step.first_value = std::move(was);
  Record(std::move(step));
  return {};
}

bool Document::Bit(std::size_t offset, int bit) const { return buffer_.Bit(offset, bit); }

void Document::SetBit(std::size_t offset, int bit, bool on) {
  const std::uint8_t before = buffer_.At(offset);
  buffer_.PutBit(offset, bit, on);
  const std::uint8_t after = buffer_.At(offset);
  if (!keep_history_ || after == before) {
    if (after != before && groups_open_ == 0) Tell({Event::kEdited});
    return;
  }
  Step step;
  step.offset = offset;
  step.before = {before};
  step.after = {after};
  // The fallback names the bit alone: clearing bit 2 of 0x05 leaves 0x01, so it goes from 1 to 0.
  step.name = NameOfBytes(offset, step.before, step.after,
                          seemio::ChangeText({"", offset, bit, std::int64_t{(before >> bit) & 1},
                                              std::int64_t{(after >> bit) & 1}}));
  Record(std::move(step));
}

std::string Document::NameOfBytes(std::size_t offset, std::span<const std::uint8_t> before,
                                  std::span<const std::uint8_t> after,
                                  const std::string& fallback) const {
  // The fields whose bytes the change touches, read before and after it; as the Changes
  // panel lists it, a change of one field's value is named by that field, anything else by
  // the fallback.
  seemio::TFileBuffer was = buffer_;
  // Both states are written into copies, so the result doesn't depend on which of them buffer_
  // holds now.
  was.Write(offset, before);
  seemio::TFileBuffer is = buffer_;
  is.Write(offset, after);
  const std::size_t end = offset + before.size();
  std::optional<seemio::Change> only;
  int changed = 0;
  for (const Field& field : format_->Fields(buffer_)) {
    // Ranges are half open: for a change of bytes 10 and 11, a field of 2 bytes at 8 is skipped
    // and one at 11 is looked at.
    if (field.offset >= end || field.offset + field.size <= offset) continue;
    if (!field.codec->In(field, buffer_.Length())) continue;
    if (std::optional<seemio::Change> change = format_->FieldChange(field, was, is)) {
      only = std::move(change);
      ++changed;
    }
  }
  if (changed != 1) return fallback;
  // A bit the field writes but does not show changes unseen by its value: the bits say it.
  const std::vector<seemio::Change> rows =
      format_->Differences(std::span(was.Bytes()).first(buffer_.Length()),
                           std::span(is.Bytes()).first(buffer_.Length()));
  return rows.size() == 1 ? seemio::ChangeText(*only) : fallback;
}

void Document::Record(Step step) {
  // Dropping the step loses nothing: the bytes are already in the buffer, where the closing group
  // finds them.
  if (groups_open_ > 0) return;  // the group keeps the bytes as they were when it opened
  // A step merges into the last one taken of the same field and key: a slider dragged.
  if (step.merge != 0 && done_ == steps_.size() && done_ > 0 &&
      steps_[done_ - 1].merge == step.merge && steps_[done_ - 1].offset == step.offset &&
      steps_[done_ - 1].after.size() == step.after.size()) {
    Step& last = steps_[done_ - 1];
    last.after = std::move(step.after);
    if (last.after == last.before) {
      steps_.pop_back();
      --done_;
    } else if (last.field) {
      last.name = NameOf(*last.field, last.first_value, Get(*last.field));
    }
    Tell({Event::kEdited, step.field ? &*step.field : nullptr});
    return;
  }
  if (step.field && step.name.empty()) {
    step.name = NameOf(*step.field, step.first_value, Get(*step.field));
  }
  // A new change discards the undone steps: with 5 steps and done_ at 3, the last two go and the
  // new one becomes the fourth.
  steps_.resize(done_);
  steps_.push_back(std::move(step));
  done_ = steps_.size();
  const Step& taken = steps_.back();
  Tell({Event::kEdited, taken.field ? &*taken.field : nullptr});
}

std::string Document::UndoName() const { return CanUndo() ? steps_[done_ - 1].name : ""; }

std::string Document::RedoName() const { return CanRedo() ? steps_[done_].name : ""; }

void Document::Put(std::size_t offset, std::span<const std::uint8_t> bytes) {
  buffer_.Write(offset, bytes);
}

void Document::Undo() {
  if (!CanUndo()) return;
  const Step& step = steps_[--done_];
  Put(step.offset, step.before);
  Tell({Event::kUndone, step.field ? &*step.field : nullptr});
}

void Document::Redo() {
  if (!CanRedo()) return;
  const Step& step = steps_[done_++];
  Put(step.offset, step.after);
  Tell({Event::kUndone, step.field ? &*step.field : nullptr});
}

// The file's own bytes: no change reaches past its end, so the rest of the buffer stays as
// the last read left it.
std::vector<std::uint8_t> Document::Snapshot() const { return {Bytes().begin(), Bytes().end()}; }

// Records no step itself; only an enclosing group can make the restored bytes part of one.
void Document::Restore(std::span<const std::uint8_t> snapshot) {
  if (!buffer_.Assign(snapshot)) throw std::invalid_argument("a snapshot larger than the buffer");
  if (groups_open_ == 0) Tell({Event::kEdited});
}

// The group holds a bare pointer, so the document must outlive it.
Document::Group::Group(Document* document, std::string name)
    : document_(document), name_(std::move(name)) {
  ++document_->groups_open_;
  if (document_->keep_history_) before_ = document_->Snapshot();
}

// The count stays as it is, since the null pointer left behind makes the other's destructor do
// nothing.
Document::Group::Group(Group&& other) noexcept
    : document_(std::exchange(other.document_, nullptr)),
      name_(std::move(other.name_)),
      before_(std::move(other.before_)) {}

Document::Group::~Group() {
  if (!document_) return;
  Document& document = *document_;
  // Lowered before Record runs, which drops steps while the count is above zero. Of nested groups
  // only the last to close goes on, with its own name and snapshot.
  if (--document.groups_open_ > 0) return;
  const std::span<const std::uint8_t> now = document.Bytes();
  // A group that changed the file's length (a snapshot put back) is no step undo can take.
  if (!document.keep_history_ || now.size() != before_.size()) {
    document.Tell({Event::kEdited});
    return;
  }
  // The bytes from the first that differs to the last: what the group changed.
  std::size_t first = 0;
  while (first < now.size() && now[first] == before_[first]) ++first;
  // Changes that cancelled out leave no step and no notice.
  if (first == now.size()) return;
  std::size_t end = now.size();
  while (end > first && now[end - 1] == before_[end - 1]) --end;
  // One range is stored, with equal bytes inside it: 01 02 03 04 become 01 09 03 08 gives first 1
  // and end 4, so three bytes are kept.
  Step step;
  step.offset = first;
  step.before.assign(before_.begin() + static_cast<std::ptrdiff_t>(first),
                     before_.begin() + static_cast<std::ptrdiff_t>(end));
  step.after.assign(now.begin() + static_cast<std::ptrdiff_t>(first),
                    now.begin() + static_cast<std::ptrdiff_t>(end));
  step.name = document.NameOfBytes(first, step.before, step.after, name_);
  document.Record(std::move(step));
}

Document::Group Document::OpenGroup(std::string name) { return Group(this, std::move(name)); }

// Ids count up from 1 and are not reused, so an old id can't remove a later observer.
int Document::Observe(Observer observer) {
  observers_.emplace_back(next_observer_, std::move(observer));
  return next_observer_++;
}

void Document::StopObserving(int id) {
  std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

// An observer removed during a notice may still hear that one. Notice::field points at the
// caller's field or into a step, so observers must not keep it.
void Document::Tell(const Notice& notice) {
  // An observer may add or remove observers as it hears: each hears from a copy of the list.
  const auto observers = observers_;
  for (const auto& [id, observer] : observers) observer(notice);
}

}  // namespace formats
