#include "formats/patch.h"

#include <algorithm>
#include <cctype>

#include "formats/json_values.h"
#include "formats/kinds.h"
#include "formats/scheme_fields.h"
#include "seemio/codes.h"

namespace formats {
namespace {

constexpr std::string_view kLengthKey = "length";

// A colour is the same colour whether it is named or given as "#rrggbb".
bool Same(const Field* field, const Value& a, const Value& b) {
  if (field && field->type == FieldType::kColour && std::holds_alternative<std::string>(a) &&
      std::holds_alternative<std::string>(b)) {
    const auto x = ColourNamed(std::get<std::string>(a));
    const auto y = ColourNamed(std::get<std::string>(b));
    return x && y && *x == *y;
  }
  return a == b;
}

std::string Shown(const Value& value) {
  if (const bool* on = std::get_if<bool>(&value)) return *on ? "on" : "off";
  if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
    return std::to_string(*number);
  }
  return "\"" + seemio::ShownText(std::get<std::string>(value)) + "\"";
}

std::string Named(const PatchChange& change) {
  if (change.key) return change.place + " (" + *change.key + ")";
  char where[48];
  std::snprintf(where, sizeof where, " (byte 0x%02zX, bit %d)", change.offset.value_or(0),
                change.bit.value_or(0));
  return change.place + where;
}

}  // namespace

Patch ParsePatch(std::string_view text) {
  // The changes are taken as they are read, so that the whole list is never held as JSON. A
  // fault in one is kept until the document around it is known to be a patch: a document that
  // is no patch at all is named as such first.
  Patch patch;
  std::optional<MalformedText> fault;
  std::vector<std::size_t> offsets;  // of the changes that give one, checked once the kind is known
  // diff writes about a hundred characters a change: room for that many, as a start.
  patch.changes.reserve(text.size() / 96);
  const JsonValue document = ParseJson(text, "changes", [&](std::size_t n, JsonValue&& entry) {
    if (fault) return;
    try {
      PatchChange change;
      change.place = "changes[" + std::to_string(n) + "]";
      JsonValue* before = entry.Find("before");
      JsonValue* after = entry.Find("after");
      if (!entry.IsObject() || !before || !after) {
        throw MalformedText(change.place + ": a change with \"before\" and \"after\"");
      }
      JsonValue* key = entry.Find("key");
      if (key && key->IsString()) {
        change.key = std::move(key->text);
      } else if (key && !key->IsNull()) {
        throw MalformedText(change.place + ".key: a text or null");
      } else {
        // A byte no field shows: its offset and bit.
        const JsonValue* offset = entry.Find("offset");
        if (offset && offset->IsInteger() && offset->integer >= 0) {
          change.offset = static_cast<std::size_t>(offset->integer);
        }
        offsets.push_back(patch.changes.size());
        const JsonValue* bit = entry.Find("bit");
        if (bit && bit->IsInteger() && bit->integer >= 0 && bit->integer <= 7) {
          change.bit = static_cast<int>(bit->integer);
        }
      }
      // Kept before its values are read, so that a fault in its offset, which is named first,
      // is still found.
      PatchChange& kept = patch.changes.emplace_back(std::move(change));
      kept.before = RawValue(std::move(*before), kept.place, ".before");
      kept.after = RawValue(std::move(*after), kept.place, ".after");
    } catch (MalformedText& error) {
      fault = std::move(error);
    }
  });
  if (!document.IsObject()) throw MalformedText("the patch is not a JSON object");
  const JsonValue* kind = document.Find("kind");
  if (!kind || !kind->IsString()) throw MalformedText("the patch has no \"kind\"");
  patch.kind = FormatNamed(kind->text);
  if (!patch.kind) {
    throw MalformedText("kind: " + kind->Shown() + " is no kind of file this program knows");
  }
  const JsonValue* changes = document.Find("changes");
  if (!changes || !changes->IsArray()) {
    throw MalformedText("the patch has no list of \"changes\"");
  }
  // The first fault in the list, in the order of the list.
  const std::size_t highest = patch.kind->Capacity() - 1;
  for (const std::size_t n : offsets) {
    const PatchChange& change = patch.changes[n];
    const auto need = [&](const char* name, std::size_t high) {
      throw MalformedText(change.place + "." + name + ": a number from 0 to " +
                          std::to_string(high) + " where \"key\" is null");
    };
    if (!change.offset || *change.offset > highest) need("offset", highest);
    if (!change.bit) need("bit", 7);
  }
  if (fault) throw std::move(*fault);
  return patch;
}

PatchOutcome ApplyPatch(Document& document, const Patch& patch, bool force) {
  const Format& format = document.Kind();
  if (patch.kind != &format) {
    throw MalformedText("kind: a patch of " + std::string(patch.kind->Name()) + " files, not of " +
                        std::string(format.Name()) + " files");
  }
  // Every change is checked against the patch's own shape before any is made. A step keeps
  // its field and the values as the field takes them.
  struct Step {
    const PatchChange* change;
    Value before;
    Value after;
    std::optional<Field> field;  // none for the length and for a byte no field shows
  };
  std::vector<Step> steps;
  steps.reserve(patch.changes.size());
  for (const PatchChange& change : patch.changes) {
    Step step{&change, change.before, change.after, std::nullopt};
    if (change.key && *change.key == kLengthKey) {
      for (const Value* value : {&change.before, &change.after}) {
        if (!std::holds_alternative<std::int64_t>(*value)) {
          throw MalformedText(change.place + ": a length is a number of bytes");
        }
      }
    } else if (change.key) {
      std::optional<Field> field = document.Find(*change.key);
      if (!field || field->key != *change.key) {
        throw MalformedText(change.place + ".key: a " + std::string(format.Name()) + " file of " +
                            std::to_string(document.Length()) + " bytes has no field \"" +
                            seemio::ShownText(*change.key) + "\"");
      }
      step.before = FieldValue(*field, change.before, change.place, ".before", NumberRange::kBytes);
      step.after = FieldValue(*field, change.after, change.place, ".after", NumberRange::kEditor);
      // A value the field can never hold (a name with a character that has no code) is a
      // fault of the patch, whatever the file holds. A radio button the patch leaves is left
      // by choosing its partner.
      if (const std::string why =
              field->type == FieldType::kChoice ? std::string() : format.Refuse(*field, step.after);
          !why.empty()) {
        const bool sentence = std::isupper(static_cast<unsigned char>(why.front()));
        throw MalformedText(change.place +
                            ".after: " + (sentence ? why : JsonText(step.after) + " " + why));
      }
      step.field = std::move(field);
    } else {
      for (const Value* value : {&change.before, &change.after}) {
        if (!std::holds_alternative<std::int64_t>(*value) || std::get<std::int64_t>(*value) < 0 ||
            std::get<std::int64_t>(*value) > 1) {
          throw MalformedText(change.place + ": a bit is 0 or 1");
        }
      }
    }
    steps.push_back(std::move(step));
  }

  const std::vector<std::uint8_t> snapshot = document.Snapshot();
  PatchOutcome outcome;
  const auto refuse = [&](const PatchChange& change, const std::string& why) {
    outcome.refusals.push_back(Named(change) + ": " + why);
  };
  for (const Step& step : steps) {
    const PatchChange& change = *step.change;
    if (change.key && *change.key == kLengthKey) {
      const auto length = static_cast<std::int64_t>(document.Length());
      if (length == std::get<std::int64_t>(step.after)) {
        ++outcome.already;
      } else {
        refuse(change, "the patch changes the file's length from " + Shown(step.before) + " to " +
                           Shown(step.after) + " bytes, which no patch carries; this file is " +
                           std::to_string(length) + " bytes");
      }
      continue;
    }
    if (!change.key) {
      const std::size_t offset = *change.offset;
      if (offset >= document.Length()) {
        refuse(change, "it lies " + BeyondEndOfFile(document.Length()));
        continue;
      }
      const Value now = std::int64_t{document.Bit(offset, *change.bit)};
      if (now == step.after) {
        ++outcome.already;
      } else if (now == step.before || force) {
        document.SetBit(offset, *change.bit, std::get<std::int64_t>(step.after) != 0);
        ++outcome.applied;
      } else {
        refuse(change, "holds " + Shown(now) + " where the patch expects " + Shown(step.before));
      }
      continue;
    }
    const Field& field = *step.field;
    const Value now = document.Get(field);
    if (Same(&field, now, step.after)) {
      ++outcome.already;
    } else if (Same(&field, now, step.before) || force) {
      // A radio button is left by choosing its partner, which the patch changes too.
      if (field.type == FieldType::kChoice && !std::get<bool>(step.after)) continue;
      if (const std::string why = document.Set(field, step.after); !why.empty()) {
        refuse(change, why);
      } else {
        ++outcome.applied;
      }
    } else {
      refuse(change, "holds " + Shown(now) + " where the patch expects " + Shown(step.before));
    }
  }
  // A radio button the patch leaves now holds what the patch says, or the change that chooses
  // its partner is missing from it.
  if (outcome.refusals.empty()) {
    for (const Step& step : steps) {
      if (!step.field || step.field->type != FieldType::kChoice) continue;
      const Field& field = *step.field;
      const Value now = document.Get(field);
      if (Same(&field, now, step.after)) continue;
      refuse(*step.change, "the patch leaves it " + Shown(now) +
                               ": it changes no field that would make it " + Shown(step.after));
    }
  }
  if (!outcome.refusals.empty()) document.Restore(snapshot);
  return outcome;
}

}  // namespace formats
