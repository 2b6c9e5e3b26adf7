/*
 * Gathers what is worth telling a user about one file, without changing it. CheckFile looks at the
 * file's name, then reads each field through the Format and compares the value with the field's
 * limits or labels, handing texts to CheckText, which appends to the same list. The kind's own
 * findings follow, and a last pass moves warnings ahead of errors.
 */
#include "formats/checks.h"

#include <algorithm>
#include <string>

#include "seemio/codes.h"

namespace formats {
namespace {

// The first control character and the first character past the 8-bit codes in a name.
void CheckText(const Format& format, const Field& field, const std::string& text,
               std::vector<Finding>& findings) {
  // Most names are plain ASCII letters: nothing to look at closer.
  if (std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
      })) {
    return;
  }
  const std::optional<std::u32string> characters = seemio::Utf8ToCharacters(text);
  // Text that does not decode as UTF-8 gives no finding at all.
  if (!characters) return;
  const auto control =
      std::find_if(characters->begin(), characters->end(), seemio::IsControlCharacter);
  if (control != characters->end()) {
    findings.push_back({Severity::kWarning, field.key,
                        format.FindingName(field) + " holds the control character " +
                            seemio::ShownCharacter(*control) +
                            ", which the handset may show as a box or take as a command"});
  }
  // This search does not depend on the one above, so one name can give both findings.
  const auto wide =
      std::find_if(characters->begin(), characters->end(), [](char32_t c) { return c > 0xFF; });
  if (wide != characters->end()) {
    findings.push_back({Severity::kWarning, field.key,
                        format.FindingName(field) + " holds the character " +
                            seemio::ShownCharacter(*wide) + ", which the handset's font may lack"});
  }
}

}  // namespace

const char* SeverityName(Severity severity) {
  return severity == Severity::kError ? "error" : "warning";
}

std::vector<Finding> CheckFile(const Format& format, std::span<const std::uint8_t> file,
                               std::string_view file_name) {
  std::vector<Finding> findings;
  // The message quotes the first of the kind's file names, so a kind needs at least one.
  if (!file_name.empty() && !format.Owns(file_name)) {
    findings.push_back({Severity::kWarning, "",
                        "The file is named " + seemio::ShownText(file_name) +
                            "; files of this kind are named " +
                            std::string(format.FileNames().front())});
  }
  // This must come before BufferOf: a refused or oversized file is never read into a buffer, and
  // the name warning is all its caller can get.
  if (!format.Refusal(file).empty() || file.size() > format.Capacity()) return findings;
  const seemio::TFileBuffer buffer = format.BufferOf(file);
  // The fields in the editor's order, not copied for each file checked; a kind whose fields
  // follow its file (the menu's records) has them from the file.
  std::vector<Field> own;
  if (format.Description().fields.empty()) own = format.Fields(buffer);
  for (const Field& field : own.empty() ? format.ScreenOrder() : own) {
    if (field.type != FieldType::kNumber && field.type != FieldType::kText &&
        field.type != FieldType::kList) {
      continue;
    }
    // Only the field's first byte is tested: in a 10-byte file offset 9 is read and offset 10
    // skipped.
    if (field.offset >= file.size()) continue;  // not in the file; the length says so
    const Value value = format.Read(field, buffer);
    if (field.type == FieldType::kNumber) {
      const std::int64_t number = std::get<std::int64_t>(value);
      // Both limits are allowed values: with 0 to 8, a stored 8 passes and a 9 is reported.
      if (number < field.min || number > field.max) {
        findings.push_back({Severity::kWarning, field.key,
                            format.FindingName(field) + " is " + std::to_string(number) +
                                "; the editor shows and sets " + std::to_string(field.min) +
                                " to " + std::to_string(field.max)});
      }
    } else if (field.type == FieldType::kText) {
      CheckText(format, field, std::get<std::string>(value), findings);
    } else if (field.type == FieldType::kList && std::holds_alternative<std::int64_t>(value)) {
      // ChoiceCodec reads a labelled byte as its label and any other as a number, so a number here
      // means no label matched.
      findings.push_back({Severity::kWarning, field.key,
                          format.FindingName(field) + " holds " +
                              std::to_string(std::get<std::int64_t>(value)) +
                              ", a value none of its labels names"});
    }
  }
  const std::vector<Finding> kind = format.KindFindings(file);
  findings.insert(findings.end(), kind.begin(), kind.end());
  // The partition has to be the stable one, or the findings within each severity could lose their
  // field order.
  std::stable_partition(findings.begin(), findings.end(),
                        [](const Finding& f) { return f.severity == Severity::kWarning; });
  return findings;
}

}  // namespace formats
