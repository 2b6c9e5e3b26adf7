// Text forms and patches, as `seemtool import` and `apply` and the editors' Apply Patch read
// them. The first byte picks what the rest is:
// - even: a text form. One that imports is a file of its kind (within its capacity, no
//   refusal) whose export imports again to the same bytes, and exports again to the same text;
// - odd: a patch, applied to a file of the kind bits 1 to 3 pick (force when bit 7 is set).
//   One that reads names a kind; applied to a file of another kind, or with a value its field
//   cannot take, it is refused as malformed; refused changes leave every byte as it was, and
//   no patch changes the file's length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/document.h"
#include "formats/format.h"
#include "formats/kinds.h"
#include "formats/patch.h"
#include "formats/text_form.h"
#include "fuzz/fuzz_check.h"

namespace {

void TextForm(std::string_view text) {
  formats::Imported imported;
  try {
    imported = formats::ImportText(text);
  } catch (const formats::MalformedText&) {
    return;
  } catch (const formats::ConflictingText&) {
    return;
  }
  FUZZ_CHECK(imported.format != nullptr);
  const formats::Format& kind = *imported.format;
  FUZZ_CHECK(imported.bytes.size() <= kind.Capacity());
  FUZZ_CHECK(kind.Refusal(imported.bytes).empty());
  const std::string exported = formats::ExportText(kind, imported.bytes);
  const formats::Imported again = formats::ImportText(exported);
  FUZZ_CHECK(again.format == &kind);
  FUZZ_CHECK(again.bytes == imported.bytes);
  FUZZ_CHECK(formats::ExportText(kind, again.bytes) == exported);
}

// A file the kind takes: its own size where every file has one, else a few records' worth.
std::vector<std::uint8_t> FileOf(const formats::Format& kind) {
  std::vector<std::uint8_t> file(
      kind.FixedSize().value_or(std::min<std::size_t>(kind.Capacity(), 98)));
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return file;
}

void Patch(const formats::Format& kind, bool force, std::string_view text) {
  formats::Patch patch;
  try {
    patch = formats::ParsePatch(text);
  } catch (const formats::MalformedText&) {
    return;
  }
  FUZZ_CHECK(patch.kind != nullptr);
  const std::vector<std::uint8_t> file = FileOf(kind);
  if (!kind.Refusal(file).empty()) return;
  formats::Document document(kind);
  document.Load(file);
  const std::vector<std::uint8_t> before = document.Snapshot();
  formats::PatchOutcome outcome;
  try {
    outcome = formats::ApplyPatch(document, patch, force);
  } catch (const formats::MalformedText&) {
    FUZZ_CHECK(document.Snapshot() == before);
    return;
  }
  FUZZ_CHECK(patch.kind == &kind);
  FUZZ_CHECK(document.Length() == file.size());
  if (!outcome.Applied()) FUZZ_CHECK(document.Snapshot() == before);
  FUZZ_CHECK(outcome.applied + outcome.already <= patch.changes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) == 0) {
    TextForm(text);
    return 0;
  }
  const auto kinds = formats::AllFormats();
  Patch(*kinds[(data[0] >> 1 & 7) % kinds.size()], (data[0] & 0x80) != 0, text);
  return 0;
}
