// Descriptions of kinds, as a user writes them. The input is a description, a zero byte, then
// file bytes. A description the loader takes is used as the program uses it: over a file of
// those bytes, each field is set to values drawn from the input, the file is exported and
// imported, and a patch of its differences with a changed copy is applied. Nothing crashes,
// the text form and the patch give their files back byte for byte, and no set, import or
// apply ever changes a byte or bit outside the fields the description names, nor the file's
// length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/document.h"
#include "formats/kind_language.h"
#include "formats/kinds.h"
#include "formats/patch.h"
#include "formats/text_form.h"
#include "fuzz/fuzz_check.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The bits of each byte some field may write.
Bytes Named(const formats::Format& kind, std::size_t length) {
  Bytes mask(length, 0);
  for (const formats::Field& field : kind.Description().fields) {
    for (std::size_t at = field.offset; at < std::min(field.offset + field.size, length); ++at) {
      mask[at] |= kind.WrittenBits(field);
    }
  }
  return mask;
}

// Whether `after` differs from `before` only where a field may write, at the same length.
bool OnlyFieldsChanged(const Bytes& mask, std::span<const std::uint8_t> before,
                       std::span<const std::uint8_t> after) {
  if (before.size() != after.size()) return false;
  for (std::size_t at = 0; at < before.size(); ++at) {
    if ((before[at] ^ after[at]) & ~mask[at]) return false;
  }
  return true;
}

// A value for a field from a byte of the input: any value of its type, also ones the field
// cannot take, which must be refused.
formats::Value ValueFor(const formats::Field& field, std::uint8_t seed) {
  switch (field.type) {
    case formats::FieldType::kSwitch:
    case formats::FieldType::kChoice:
      return (seed & 1) != 0;
    case formats::FieldType::kNumber:
      return std::int64_t{seed} - 4;
    case formats::FieldType::kList:
      if (seed % 3 == 0 && !field.choices.empty()) {
        return field.choices[seed % field.choices.size()].second;
      }
      return std::int64_t{seed};
    case formats::FieldType::kColour:
    case formats::FieldType::kText:
      return std::string(seed % 20, static_cast<char>('A' + seed % 26));
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\0');
  if (end == std::string_view::npos) return 0;
  const std::string text(input.substr(0, end));
  try {
    formats::ReadDescription(text, "fuzz.toml");
  } catch (const formats::DescriptionError&) {
    return 0;
  }
  // Taken as the program takes a user's description; it then stands beside the built-in kinds.
  formats::UseDescriptions({{"fuzz.toml", text}});
  const formats::Format* kind = formats::AllFormats().back();
  FUZZ_CHECK(!formats::KindSource(*kind).empty() || formats::LeftOutKinds().size() == 1);
  if (formats::KindSource(*kind).empty()) return 0;  // a name a built-in kind has

  Bytes file(data + end + 1, data + size);
  if (file.size() > kind->Capacity()) file.resize(kind->Capacity());
  const Bytes mask = Named(*kind, file.size());

  // Each field set as a user sets it.
  formats::Document document(*kind);
  document.KeepHistory(false);
  document.Load(file);
  std::size_t seed = 0;
  for (const formats::Field& field : kind->Description().fields) {
    document.Set(field, ValueFor(field, file.empty() ? 0 : file[seed++ % file.size()]));
    FUZZ_CHECK(OnlyFieldsChanged(mask, file, document.Bytes()));
  }
  const Bytes edited(document.Bytes().begin(), document.Bytes().end());

  // The text form gives both files back.
  for (const Bytes* each : {static_cast<const Bytes*>(&file), &edited}) {
    const formats::Imported imported = formats::ImportText(formats::ExportText(*kind, *each));
    FUZZ_CHECK(imported.format == kind);
    FUZZ_CHECK(imported.bytes == *each);
  }

  // The patch of the edits gives the edited file from the first, and changes nothing else.
  formats::Document target(*kind);
  target.KeepHistory(false);
  target.Load(file);
  const formats::Patch patch =
      formats::ParsePatch(formats::PatchText(kind->Name(), kind->Differences(file, edited)));
  const formats::PatchOutcome outcome = formats::ApplyPatch(target, patch, false);
  FUZZ_CHECK(outcome.Applied());
  FUZZ_CHECK(Bytes(target.Bytes().begin(), target.Bytes().end()) == edited);
  return 0;
}
