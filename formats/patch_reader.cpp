// Reading patches and patch sets: what `seemtool diff --json` prints, read as the reader goes
// and checked against the kind as each change ends.

#include "formats/patch.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "formats/json_stream.h"
#include "formats/json_values.h"
#include "formats/kinds.h"
#include "formats/scheme_fields.h"
#include "seemio/codes.h"

namespace formats {
namespace {

constexpr std::string_view kLengthKey = "length";

// The most changes a patch of `format` holds: one for each bit, each field (no kind has more
// fields than bytes) and the length. A longer list changes something twice over, and is not
// kept whole.
std::size_t MostChanges(const Format& format) { return 9 * format.Capacity() + 1; }

std::size_t MostChangesOfAnyKind() {
  std::size_t most = 0;
  for (const Format* format : AllFormats()) most = std::max(most, MostChanges(*format));
  return most;
}

// What a message names first about a change, in this order.
enum Rank { kShape, kKeyRank, kOffsetRank, kBitRank, kBeforeRank, kAfterRank };

constexpr std::string_view kRootNames[] = {"kind", "changes"};
enum RootMember { kKind, kChanges };
constexpr std::string_view kChangeNames[] = {"key", "field", "offset", "bit", "before", "after"};
enum ChangeMember { kKey, kField, kOffset, kBit, kBefore, kAfter };

// Reads a patch as the reader goes, keeping "kind" and each change and nothing else. With the
// kind known, each change is checked as it ends and the first fault stops the reading. A list
// of changes that comes before the kind is kept up to its first fault, which waits for the
// kind: a document that is no patch at all is named as such first.
class PatchReader final : public JsonItemEvents {
 public:
  explicit PatchReader(std::string_view text) : text_(text) {}

  Patch Finish() {
    if (!kind_seen_) throw MalformedText("the patch has no \"kind\"");
    if (!listed_) throw MalformedText("the patch has no list of \"changes\"");
    if (fault_) throw MalformedText(fault_->text);
    return std::move(patch_);
  }

 private:
  enum class Where { kStart, kRoot, kChanges, kChange, kEnd };

  struct Fault {
    std::size_t index;
    int rank;
    std::string text;
  };

  // A change as its members come.
  struct Reading {
    enum class Key { kAbsent, kNull, kText, kOther };
    Key key = Key::kAbsent;
    std::string key_text;
    std::optional<std::size_t> offset;
    // A bit from 0 to 7, or none (absent or null) for a row of the whole byte.
    std::optional<int> bit;
    bool bit_other = false;
    TakenValue before;
    TakenValue after;
  };

  void Item(const JsonItem& item) override {
    switch (where_) {
      case Where::kStart:
        if (item.type != JsonItem::Type::kObject) {
          throw MalformedText("the patch is not a JSON object");
        }
        where_ = Where::kRoot;
        return;
      case Where::kRoot:
        return RootValue(item);
      case Where::kChanges:
        return ListItem(item);
      case Where::kChange:
        return ChangeValue(item);
      case Where::kEnd:
        return;
    }
  }

  void Close() override {
    switch (where_) {
      case Where::kChange:
        where_ = Where::kChanges;
        return EndChange();
      case Where::kChanges:
        where_ = Where::kRoot;
        return;
      default:
        where_ = Where::kEnd;
    }
  }

  void Member(std::string_view name, std::size_t offset) override {
    const bool root = where_ == Where::kRoot;
    member_ = (root ? root_members_ : change_members_).Of(name);
    if (member_ == JsonMembers::kTwice) {
      JsonMembers::Twice(root ? std::string() : Place(index_), name, text_, offset);
    }
  }

  void ListItem(const JsonItem& item) {
    if (stopped_) return Skip(item);
    if (item.type == JsonItem::Type::kObject) {
      where_ = Where::kChange;
      reading_ = Reading{};
      change_members_.Clear();
      return;
    }
    Skip(item);
    const std::size_t n = index_++;
    Found(n, kShape, Place(n) + ": a change with \"before\" and \"after\"");
  }

  void RootValue(const JsonItem& item) {
    if (member_ == kKind) {
      kind_seen_ = true;
      if (item.type != JsonItem::Type::kString) throw MalformedText("the patch has no \"kind\"");
      patch_.kind = FormatNamed(item.text);
      if (!patch_.kind) {
        throw MalformedText("kind: " + QuotedText(item.text) +
                            " is no kind of file this program knows");
      }
      // What was kept of a list read before the kind is judged now.
      for (std::size_t n = 0; n < patch_.changes.size(); ++n) Check(patch_.changes[n], n);
      if (patch_.changes.size() > MostChanges(*patch_.kind)) TooMany(MostChanges(*patch_.kind));
      if (fault_) throw MalformedText(fault_->text);
      return;
    }
    if (member_ == kChanges) {
      if (item.type == JsonItem::Type::kArray) {
        listed_ = true;
        where_ = Where::kChanges;
        return;
      }
      Skip(item);
      if (patch_.kind) throw MalformedText("the patch has no list of \"changes\"");
      return;
    }
    Skip(item);
  }

  void ChangeValue(const JsonItem& item) {
    Skip(item);
    switch (member_) {
      case kKey:
        if (item.type == JsonItem::Type::kString) {
          reading_.key = Reading::Key::kText;
          reading_.key_text = item.text;
        } else {
          reading_.key =
              item.type == JsonItem::Type::kNull ? Reading::Key::kNull : Reading::Key::kOther;
        }
        return;
      case kOffset:
        if (item.type == JsonItem::Type::kInteger && item.integer >= 0) {
          reading_.offset = static_cast<std::size_t>(item.integer);
        }
        return;
      case kBit:
        if (item.type == JsonItem::Type::kInteger && item.integer >= 0 && item.integer <= 7) {
          reading_.bit = static_cast<int>(item.integer);
        } else if (item.type != JsonItem::Type::kNull) {
          reading_.bit_other = true;
        }
        return;
      case kBefore:
        reading_.before = Taken(item);
        return;
      case kAfter:
        reading_.after = Taken(item);
        return;
      default:
        return;
    }
  }

  void EndChange() {
    const std::size_t n = index_++;
    const std::string place = Place(n);
    if (!change_members_.Has(kBefore) || !change_members_.Has(kAfter)) {
      return Found(n, kShape, place + ": a change with \"before\" and \"after\"");
    }
    if (reading_.key == Reading::Key::kOther)
      return Found(n, kKeyRank, place + ".key: a text or null");
    const std::size_t most = patch_.kind ? MostChanges(*patch_.kind) : MostChangesOfAnyKind();
    if (patch_.changes.size() >= most) return TooMany(most);
    PatchChange& change = patch_.changes.emplace_back();
    change.index = n;
    if (reading_.key == Reading::Key::kText) {
      change.key = std::move(reading_.key_text);
    } else {
      change.offset = reading_.offset;
      change.bit = reading_.bit;
      change.bad_bit = reading_.bit_other;
    }
    if (reading_.before.value) change.before = std::move(*reading_.before.value);
    if (reading_.after.value) change.after = std::move(*reading_.after.value);
    if (patch_.kind) {
      Check(change, n);
    } else if (reading_.key == Reading::Key::kText && *change.key != kLengthKey &&
               !std::any_of(AllFormats().begin(), AllFormats().end(),
                            [&](const Format* format) { return format->HasKey(*change.key); })) {
      // No kind has it: the list is kept no further; the message waits for the kind.
      stopped_ = true;
    } else if (!change.key &&
               (!change.offset || *change.offset >= LargestCapacity() || change.bad_bit)) {
      stopped_ = true;
    }
    if (!reading_.before.value) {
      return Found(n, kBeforeRank, NotAValue(place + ".before", reading_.before.other).what());
    }
    if (!reading_.after.value) {
      return Found(n, kAfterRank, NotAValue(place + ".after", reading_.after.other).what());
    }
  }

  // The faults of a change kept, which the kind decides.
  void Check(const PatchChange& change, std::size_t n) {
    const Format& kind = *patch_.kind;
    if (change.key) {
      if (*change.key != kLengthKey && !kind.HasKey(*change.key)) {
        Found(n, kKeyRank,
              change.Place() + ".key: a " + std::string(kind.Name()) + " file has no field " +
                  QuotedText(*change.key));
      }
      return;
    }
    const std::size_t highest = kind.Capacity() - 1;
    const auto need = [&](int rank, const char* name, std::size_t high) {
      Found(n, rank,
            change.Place() + "." + name + ": a number from 0 to " + std::to_string(high) +
                " where \"key\" is null");
    };
    if (!change.offset || *change.offset > highest) {
      need(kOffsetRank, "offset", highest);
    } else if (change.bad_bit) {
      // No bit is the whole byte; anything else is no bit.
      Found(n, kBitRank, change.Place() + ".bit: a number from 0 to 7, or null for the whole byte");
    }
  }

  void TooMany(std::size_t most) {
    Found(most, kShape,
          "changes[" + std::to_string(most) + "]: a patch " +
              (patch_.kind ? "of " + std::string(patch_.kind->Name()) + " files " : "") +
              "holds at most " + std::to_string(most) +
              " changes, one for each field, bit and the length");
  }

  // Keeps the first fault in the list's order; with the kind known it is the patch's.
  void Found(std::size_t n, int rank, std::string text) {
    stopped_ = true;
    if (!fault_ || std::pair(n, rank) < std::pair(fault_->index, fault_->rank)) {
      fault_ = Fault{n, rank, std::move(text)};
    }
    if (patch_.kind) throw MalformedText(fault_->text);
  }

  static std::string Place(std::size_t n) { return "changes[" + std::to_string(n) + "]"; }

  std::string_view text_;
  Patch patch_;
  Where where_ = Where::kStart;
  int member_ = -1;
  JsonMembers root_members_{kRootNames};
  JsonMembers change_members_{kChangeNames};
  Reading reading_;
  std::size_t index_ = 0;  // of the next change
  bool kind_seen_ = false;
  bool listed_ = false;
  bool stopped_ = false;  // nothing more of the list is kept
  std::optional<Fault> fault_;
};

}  // namespace

// A patch set: the root's "files" list, each of whose objects is read as a patch of its own
// (its "name" passed over by the patch's reader) with its name kept; the lists of files in one
// folder alone say nothing to apply and are passed over.
class PatchSetReader final : public JsonEvents {
 public:
  explicit PatchSetReader(std::string_view text) : text_(text) {}

  PatchSet Finish() {
    if (!listed_) throw MalformedText("the patch set has no list of \"files\"");
    return std::move(set_);
  }

  void Null() override {
    Value([&](JsonEvents& e) { e.Null(); }, false);
  }
  void Bool(bool value) override {
    Value([&](JsonEvents& e) { e.Bool(value); }, false);
  }
  void Integer(std::int64_t value) override {
    Value([&](JsonEvents& e) { e.Integer(value); }, false);
  }
  void Number(std::string_view text) override {
    Value([&](JsonEvents& e) { e.Number(text); }, false);
  }
  void String(std::string_view text) override {
    if (file_ && depth_ == 3 && member_ == kName) name_ = std::string(text);
    Value([&](JsonEvents& e) { e.String(text); }, false);
  }
  void Key(std::string_view name, std::size_t offset) override {
    if (depth_ == 1) {
      root_member_ = root_members_.Of(name);
      if (root_member_ == JsonMembers::kTwice) JsonMembers::Twice("", name, text_, offset);
    }
    if (file_ && depth_ == 3) {
      member_ = file_members_.Of(name);
      if (member_ == JsonMembers::kTwice) {
        JsonMembers::Twice(Place(), name, text_, offset);
      }
    }
    if (file_) file_->Key(name, offset);
  }
  void StartObject() override {
    if (depth_ == 0) {
      ++depth_;
      return;
    }
    if (depth_ == 2 && in_files_ && !file_) {
      file_.emplace(text_);
      file_members_.Clear();
      name_.reset();
    }
    Value([&](JsonEvents& e) { e.StartObject(); }, true);
  }
  void StartArray() override {
    if (depth_ == 0) throw MalformedText("the patch set is not a JSON object");
    if (depth_ == 1 && root_member_ == kFiles) {
      listed_ = true;
      in_files_ = true;
      ++depth_;
      return;
    }
    Value([&](JsonEvents& e) { e.StartArray(); }, true);
  }
  void EndObject() override {
    End([&](JsonEvents& e) { e.EndObject(); });
  }
  void EndArray() override {
    if (depth_ == 2 && in_files_ && !file_) {
      in_files_ = false;
      --depth_;
      return;
    }
    End([&](JsonEvents& e) { e.EndArray(); });
  }

 private:
  static constexpr std::string_view kRootNames[] = {"files"};
  static constexpr int kFiles = 0;
  static constexpr std::string_view kFileNames[] = {"name"};
  static constexpr int kName = 0;

  std::string Place() const {
    std::string place = "files[" + std::to_string(set_.files.size()) + "]";
    if (name_) place += " (" + QuotedText(*name_) + ")";
    return place;
  }

  // A value inside a file's object goes to its patch reader; anything else is passed over.
  template <typename Send>
  void Value(Send send, bool opens) {
    if (depth_ == 2 && in_files_ && !file_) {
      throw MalformedText("files[" + std::to_string(set_.files.size()) +
                          "]: a file with \"name\", \"kind\" and \"changes\"");
    }
    if (depth_ == 1 && root_member_ == kFiles) {
      throw MalformedText("files: a list of the files of the set");
    }
    if (file_) {
      try {
        send(*file_);
      } catch (const MalformedText& error) {
        throw MalformedText(Place() + ": " + error.what());
      }
    }
    if (opens) ++depth_;
  }

  template <typename Send>
  void End(Send send) {
    --depth_;
    if (file_) send(*file_);
    if (file_ && depth_ == 2) {
      if (!name_) throw MalformedText(Place() + ": a file with a \"name\"");
      Patch patch;
      try {
        patch = file_->Finish();
      } catch (const MalformedText& error) {
        throw MalformedText(Place() + ": " + error.what());
      }
      set_.files.push_back({std::move(*name_), std::move(patch)});
      file_.reset();
    }
  }

  std::string_view text_;
  PatchSet set_;
  int depth_ = 0;
  bool listed_ = false;
  bool in_files_ = false;
  int root_member_ = JsonMembers::kOther;
  int member_ = JsonMembers::kOther;
  JsonMembers root_members_{kRootNames};
  JsonMembers file_members_{kFileNames};
  std::optional<PatchReader> file_;
  std::optional<std::string> name_;
};

Patch ParsePatch(std::string_view text, JsonRead read) {
  PatchReader reader(text);
  read(text, reader);
  return reader.Finish();
}

PatchSet ParsePatchSet(std::string_view text) {
  PatchSetReader reader(text);
  ReadJson(text, reader);
  PatchSet set = reader.Finish();
  // Names are plain file names, each once in any case: a path would reach past the folder,
  // and two names of one file would change it twice.
  std::unordered_set<std::string> seen;
  seen.reserve(set.files.size());
  for (std::size_t n = 0; n < set.files.size(); ++n) {
    const std::string& name = set.files[n].name;
    const std::string place = "files[" + std::to_string(n) + "].name: ";
    if (const std::string why = PlainFileNameRefusal(name); !why.empty()) {
      throw MalformedText(place + QuotedText(name) + " " + why);
    }
    if (!seen.insert(seemio::FoldedFileName(name)).second) {
      throw MalformedText(place + QuotedText(name) + " is named twice in the set");
    }
  }
  return set;
}

std::string PlainFileNameRefusal(std::string_view name) {
  if (name.empty()) return "is empty";
  if (name == "." || name == "..") return "is a folder, not a file name";
  if (name.find_first_of("/\\:") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return "is a path; a set names the files of a folder by their names alone";
  }
  if (!seemio::IsUtf8(name)) return "is not valid UTF-8";
  return {};
}

}  // namespace formats
