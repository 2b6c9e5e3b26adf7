// Applying a patch to a document, and writing the patch that carries a list of changes.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <variant>

#include "formats/json_values.h"
#include "formats/kinds.h"
#include "formats/patch.h"
#include "formats/scheme_fields.h"
#include "seemio/codes.h"

namespace formats {
namespace {

constexpr std::string_view kLengthKey = "length";

// A colour is the same colour whether it is named or given as "#rrggbb".
bool Same(const Field& field, const Value& a, const Value& b) {
  if (field.type == FieldType::kColour && std::holds_alternative<std::string>(a) &&
      std::holds_alternative<std::string>(b)) {
    const auto x = ColourNamed(std::get<std::string>(a));
    const auto y = ColourNamed(std::get<std::string>(b));
    return x && y && *x == *y;
  }
  return a == b;
}

std::string Shown(const Value& value) {
  const std::string* text = std::get_if<std::string>(&value);
  if (!text) return seemio::ValueText(value);
  // A text from the patch may be of any length; a long one is cut as messages quote it.
  if (text->size() > 40) return QuotedText(*text);
  return "\"" + seemio::ShownText(*text) + "\"";
}

// What one change of the patch is, once checked against the kind.
struct Step {
  enum class Sort { kLength, kField, kBit, kByte };
  const PatchChange* change = nullptr;
  Sort sort = Sort::kField;
  // A field's change: the field, and its values as it reads them (a choice by its label where
  // it has one). Kept apart, so that a step of a bit or byte stays small.
  struct OfField {
    Field field;
    Value before;
    Value after;
  };
  OfField* field = nullptr;
  bool write = false;  // matched, so carried in
};

// The change in the patch's words, "changes[0] (earpiece-volume)", and in the editor's,
// "Earpiece Volume", "byte 0x44, bit 5", "byte 0x44".
std::string PatchName(const Step& step) {
  const PatchChange& change = *step.change;
  if (change.key) return change.Place() + " (" + *change.key + ")";
  char where[48];
  if (step.sort == Step::Sort::kBit) {
    std::snprintf(where, sizeof where, " (byte 0x%02zX, bit %d)", *change.offset, *change.bit);
  } else {
    std::snprintf(where, sizeof where, " (byte 0x%02zX)", *change.offset);
  }
  return change.Place() + where;
}

std::string EditorName(const Step& step) {
  if (step.field) return step.field->field.label;
  char where[48];
  if (step.sort == Step::Sort::kBit) {
    std::snprintf(where, sizeof where, "byte 0x%02zX, bit %d", *step.change->offset,
                  *step.change->bit);
  } else {
    std::snprintf(where, sizeof where, "byte 0x%02zX", *step.change->offset);
  }
  return where;
}

// Checks a change's shape against the kind and the document, before anything is matched.
Step Checked(const Document& document, const PatchChange& change,
             std::deque<Step::OfField>& fields) {
  const Format& format = document.Kind();
  Step step;
  step.change = &change;
  if (change.key && *change.key == kLengthKey) {
    step.sort = Step::Sort::kLength;
    for (const Value* value : {&change.before, &change.after}) {
      if (!std::holds_alternative<std::int64_t>(*value)) {
        throw MalformedText(change.Place() + ": a length is a number of bytes");
      }
    }
    return step;
  }
  if (change.key) {
    std::optional<Field> field = document.Find(*change.key);
    if (!field || field->key != *change.key) {
      throw MalformedText(change.Place() + ".key: a " + std::string(format.Name()) + " file of " +
                          std::to_string(document.Length()) + " bytes has no field " +
                          QuotedText(*change.key));
    }
    // A value some file holds is carried, also one the editor's controls would not set (a
    // level of 119, a menu name of 16 characters): the checks warn of it, a patch does not
    // refuse it. A value no file can hold is a fault of the patch.
    Value before =
        FieldValue(*field, change.before, change.Place(), ".before", NumberRange::kBytes);
    Value after = FieldValue(*field, change.after, change.Place(), ".after", NumberRange::kBytes);
    if (const std::string why = format.RefuseHeld(*field, after); !why.empty()) {
      const bool sentence = std::isupper(static_cast<unsigned char>(why.front()));
      throw MalformedText(change.Place() +
                          ".after: " + (sentence ? why : QuotedValue(after) + " " + why));
    }
    step.field =
        &fields.emplace_back(Step::OfField{std::move(*field), std::move(before), std::move(after)});
    return step;
  }
  step.sort = change.bit ? Step::Sort::kBit : Step::Sort::kByte;
  const std::int64_t most = change.bit ? 1 : 0xFF;
  for (const Value* value : {&change.before, &change.after}) {
    if (!std::holds_alternative<std::int64_t>(*value) || std::get<std::int64_t>(*value) < 0 ||
        std::get<std::int64_t>(*value) > most) {
      throw MalformedText(change.Place() + (change.bit ? ": a bit is 0 or 1"
                                                       : ": a byte is a number from 0 to 255"));
    }
  }
  return step;
}

}  // namespace

PatchOutcome ApplyPatch(Document& document, const Patch& patch, bool force) {
  const Format& format = document.Kind();
  if (patch.kind != &format) {
    throw MalformedText("kind: a patch of " + std::string(patch.kind->Name()) + " files, not of " +
                        std::string(format.Name()) + " files");
  }
  std::vector<Step> steps;
  std::deque<Step::OfField> fields;
  steps.reserve(patch.changes.size());
  for (const PatchChange& change : patch.changes)
    steps.push_back(Checked(document, change, fields));

  PatchOutcome outcome;
  const auto refuse = [&](const Step& step, const std::string& what) {
    outcome.refusals.push_back(PatchName(step) + ": " + what);
    outcome.said.push_back(EditorName(step) + " " + what);
  };
  const auto holds = [&](const Step& step, const std::string& now, const std::string& before) {
    refuse(step, "holds " + now + " where the patch expects " + before);
  };

  // Every change is matched against the file as it is, so that the order of the rows never
  // decides whether a patch applies.
  const seemio::TFileBuffer& file = document.Buffer();
  const std::size_t length = document.Length();
  for (Step& step : steps) {
    const PatchChange& change = *step.change;
    switch (step.sort) {
      case Step::Sort::kLength:
        if (static_cast<std::int64_t>(length) == std::get<std::int64_t>(change.after)) {
          ++outcome.already;
        } else {
          outcome.refusals.push_back(
              PatchName(step) + ": the patch changes the file's length from " +
              Shown(change.before) + " to " + Shown(change.after) +
              " bytes, which no patch carries; this file is " + std::to_string(length) + " bytes");
          outcome.said.push_back("The patch changes the file's length from " +
                                 Shown(change.before) + " to " + Shown(change.after) +
                                 " bytes, which no patch carries; this file is " +
                                 std::to_string(length) + " bytes");
        }
        break;
      case Step::Sort::kField: {
        const Step::OfField& field = *step.field;
        const Value now = format.Read(field.field, file);
        if (Same(field.field, now, field.after)) {
          ++outcome.already;
        } else if (Same(field.field, now, field.before) || force) {
          step.write = true;
        } else {
          holds(step, Shown(now), Shown(field.before));
        }
        break;
      }
      case Step::Sort::kBit:
      case Step::Sort::kByte: {
        const std::size_t offset = *change.offset;
        if (offset >= length) {
          outcome.refusals.push_back(PatchName(step) + ": it lies " + BeyondEndOfFile(length));
          outcome.said.push_back(EditorName(step) + " lies " + BeyondEndOfFile(length));
          break;
        }
        const bool bit = step.sort == Step::Sort::kBit;
        const std::int64_t now =
            bit ? std::int64_t{file.Bit(offset, *change.bit)} : std::int64_t{file.At(offset)};
        const std::int64_t before = std::get<std::int64_t>(change.before);
        // A byte's row is set whatever the fields before it wrote there, so it is always
        // written once it matches.
        if (now == std::get<std::int64_t>(change.after)) {
          ++outcome.already;
          step.write = true;
        } else if (now == before || force) {
          step.write = true;
          ++outcome.applied;
          ++outcome.changed_bytes;
        } else if (bit) {
          holds(step, std::to_string(now), std::to_string(before));
        } else {
          holds(step, seemio::HexByte(now), seemio::HexByte(before));
        }
        break;
      }
    }
  }
  if (!outcome.Applied()) return outcome;

  // The fields first, in the patch's order, then the bits and bytes their values leave.
  seemio::TFileBuffer work = file;
  for (const Step& step : steps) {
    if (step.sort != Step::Sort::kField || !step.write) continue;
    format.Carry(step.field->field, step.field->after, work);
    ++outcome.applied;
    outcome.changed.push_back(step.field->field.label);
  }
  for (const Step& step : steps) {
    if (!step.write) continue;
    const PatchChange& change = *step.change;
    if (step.sort == Step::Sort::kBit) {
      work.PutBit(*change.offset, *change.bit, std::get<std::int64_t>(change.after) != 0);
    } else if (step.sort == Step::Sort::kByte) {
      work.Put(*change.offset, static_cast<std::uint8_t>(std::get<std::int64_t>(change.after)));
    }
  }
  // Each field now reads what the patch says, or the file cannot hold it so: its bytes lie
  // past the end, or other bytes of this file decide it otherwise than they did where the
  // patch was made.
  for (const Step& step : steps) {
    if (step.sort != Step::Sort::kField) continue;
    const Field& field = step.field->field;
    const Value& after = step.field->after;
    const Value now = format.Read(field, work);
    if (Same(field, now, after)) continue;
    if (field.type == FieldType::kChoice && !std::get<bool>(after)) {
      refuse(step, "is left " + Shown(now) +
                       " by the patch: it changes no field that would make it " + Shown(after));
    } else if (field.offset + field.size > length) {
      // "cannot change byte 33 (0x21): it lies beyond the end of this 3-byte file"
      refuse(step, RequireInFile(std::max(field.offset, length), length));
    } else {
      refuse(step, "would hold " + Shown(now) + " after the patch, not " + Shown(after) +
                       ": other bytes of this file decide it");
    }
  }
  if (!outcome.Applied()) {
    outcome.applied = 0;
    outcome.changed.clear();
    outcome.changed_bytes = 0;
    return outcome;
  }
  const std::span<const std::uint8_t> made = work.Contents();
  if (!std::equal(made.begin(), made.end(), document.Bytes().begin(), document.Bytes().end())) {
    document.Restore(made);
  }
  return outcome;
}

void WriteChanges(JsonWriter& json, const std::vector<seemio::Change>& changes) {
  json.BeginArray();
  for (const seemio::Change& change : changes) {
    json.BeginObject().Key("key");
    change.key.empty() ? json.Null() : json.String(change.key);
    json.Key("field");
    change.field.empty() ? json.Null() : json.String(change.field);
    json.Key("offset");
    change.offset ? json.Number(static_cast<std::int64_t>(*change.offset)) : json.Null();
    json.Key("bit");
    change.bit ? json.Number(*change.bit) : json.Null();
    json.Key("before");
    WriteValue(json, change.before);
    json.Key("after");
    WriteValue(json, change.after);
    json.EndObject();
  }
  json.EndArray();
}

std::string PatchText(std::string_view kind, const std::vector<seemio::Change>& changes) {
  JsonWriter json;
  json.BeginObject().Field("kind", kind).Key("changes");
  WriteChanges(json, changes);
  return json.EndObject().Text();
}

}  // namespace formats
