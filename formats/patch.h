#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/document.h"
#include "formats/format.h"
#include "formats/json_stream.h"
#include "formats/json_writer.h"
#include "formats/text_form.h"

namespace formats {

// One change of a patch: a field by its key, a byte by its offset (one bit of it, or the
// whole byte where no bit is given), or the file's length; with what it should hold before
// and after.
struct PatchChange {
  std::size_t index = 0;  // in the list: "changes[3]"
  std::optional<std::string> key;
  std::optional<std::size_t> offset;
  std::optional<int> bit;
  Value before;
  Value after;
  // A "bit" that is neither 0 to 7 nor null; the reader names it once the kind is known.
  bool bad_bit = false;

  // Where it stands, for messages: "changes[3]".
  std::string Place() const { return "changes[" + std::to_string(index) + "]"; }
};

// A patch is what `seemtool diff KIND A B --json` prints: "kind" and "changes". The changes
// are kept in a deque: a list of a million grows without being copied over as it does.
struct Patch {
  const Format* kind = nullptr;
  std::deque<PatchChange> changes;
};

// Throws MalformedText, naming the place, for a document that is not such a patch: the first
// fault the reading meets, in the list's order. Only "kind" and the changes are kept; each
// change is checked against the kind (a key its files have, an offset inside them) as it is
// read, and a change after a fault is not kept. A list longer than the kind's fields, bits
// and length together is refused.
Patch ParsePatch(std::string_view text, JsonRead read = ReadJson);

// The patch that carries `changes` (the rows of Format::Differences) of a file of `kind`,
// exactly as `seemtool diff KIND A B --json` prints it: "kind" and "changes", each with its
// key (null for a byte no field shows), field, offset, bit, before and after.
std::string PatchText(std::string_view kind, const std::vector<seemio::Change>& changes);
// The list of "changes" alone, into `json`.
void WriteChanges(JsonWriter& json, const std::vector<seemio::Change>& changes);

// A patch set: the patches of the files of one folder, each by its file's name, as
// `seemtool diff DIR_A DIR_B --json` prints them.
struct PatchSet {
  struct File {
    std::string name;
    Patch patch;
  };
  std::vector<File> files;
};
// Throws MalformedText, naming the place, for a document that is no patch set: the faults of
// a patch, or a name that is not a plain file name (a path such as "../x", "/abs" or "a/b"),
// or a name given twice.
PatchSet ParsePatchSet(std::string_view text);
// Why `name` is not a plain file name of a folder ("is a path; ..."); empty when it is.
std::string PlainFileNameRefusal(std::string_view name);

// What applying a patch did, or why it could not.
struct PatchOutcome {
  // A change whose field holds neither its "before" nor its "after", and a change no patch
  // can carry, each in a sentence that names the change and its field and what it holds
  // ("changes[0] (earpiece-volume): holds 6 where the patch expects 7"); and the same in the
  // editor's words ("Earpiece Volume holds 6 where the patch expects 7").
  std::vector<std::string> refusals;
  std::vector<std::string> said;
  // The fields the patch changed, by their labels, in its order, and how many bits and bytes
  // no field shows it changed beside them.
  std::vector<std::string> changed;
  std::size_t changed_bytes = 0;
  std::size_t applied = 0;  // changes made
  std::size_t already = 0;  // changes the file held already
  bool Applied() const { return refusals.empty(); }
};

// Applies every change of `patch` to `document`, all or nothing. Each change is first matched
// against the file as it is: its field, bit or byte must hold "before" (or "after" already).
// Then the fields are carried in, in the patch's order (Format::Carry: as the editor sets
// them, a value a real file held included), and each bit and byte row is set to its "after",
// so that the patch `diff A B` prints gives B from A byte for byte. Last, each field must
// read its "after". When any change finds neither value (and `force` is not given) or
// cannot be made, the document is left as it was and the outcome lists each. The document
// hears of the patch once. Throws MalformedText for a patch of another kind, a key the kind
// does not know, or a value no file of the kind can hold.
PatchOutcome ApplyPatch(Document& document, const Patch& patch, bool force);

}  // namespace formats
