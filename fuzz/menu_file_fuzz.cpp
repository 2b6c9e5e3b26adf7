// A menu file as the editor holds it: every record has one tree entry, a save with no edit
// gives back every byte, a 16-character name is refused, and a rename through the format
// writes the name then zeros in that record's name field and changes no other byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/document.h"
#include "formats/kinds.h"
#include "formats/menu_file.h"
#include "fuzz/fuzz_check.h"
#include "seemio/codes.h"

namespace {

std::size_t CountEntries(const std::vector<menu::TMenuEntry*>& entries) {
  std::size_t count = 0;
  for (const menu::TMenuEntry* entry : entries) count += 1 + CountEntries(entry->Children);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  menu::TMenuFile tree;
  const bool taken = tree.Load(file);
  FUZZ_CHECK(taken == (size >= menu::kHeaderSize && size <= menu::kMenuCapacity));
  FUZZ_CHECK(formats::MenuTree().Refusal(file).empty() == taken);
  if (!taken) return 0;

  // Every record maps to exactly one tree entry, and the entry to it.
  for (std::size_t k = 0; k < tree.RecordCount(); ++k) {
    const menu::TMenuRecord& record = tree.Records()[k];
    FUZZ_CHECK(record.Entry != nullptr);
    FUZZ_CHECK(record.Entry->Record == k);
    FUZZ_CHECK(record.Entry->Label == record.Name());
  }
  FUZZ_CHECK(CountEntries(tree.TopLevel()) == tree.RecordCount());

  formats::Document document(formats::MenuTree());
  document.Load(file);
  FUZZ_CHECK(
      std::equal(document.Bytes().begin(), document.Bytes().end(), file.begin(), file.end()));
  const std::vector<formats::Field> fields = document.Fields();
  FUZZ_CHECK(fields.size() == tree.RecordCount());

  const std::size_t position = size % fields.size();
  const std::optional<formats::Field> field = document.Find(formats::MenuNameKey(position));
  FUZZ_CHECK(field.has_value());
  FUZZ_CHECK(document.Set(*field, std::string(16, 'x')) == "Max Length is 15");
  FUZZ_CHECK(
      std::equal(document.Bytes().begin(), document.Bytes().end(), file.begin(), file.end()));

  // A new name of up to 15 codes from the input's end, cut at its first zero.
  std::string codes;
  for (std::size_t i = size; i > 0 && codes.size() < size % 16 && data[i - 1] != 0; --i) {
    codes.push_back(static_cast<char>(data[i - 1]));
  }
  const std::vector<std::uint8_t> before = document.Buffer().Snapshot();
  const std::string refusal = document.Set(*field, seemio::CodesToUtf8(codes));
  const std::size_t name_at = field->offset;
  // A name whose last character would lie past the end of the file is refused.
  const bool fits = codes.empty() || name_at + codes.size() - 1 < size;
  FUZZ_CHECK(refusal.empty() == fits);
  const auto now = document.Buffer().Bytes();
  const std::size_t field_end = std::min(name_at + menu::kNameFieldSize, now.size());
  // The name the field held: the codes before its first zero.
  std::string held;
  for (std::size_t i = name_at; i < field_end && before[i] != 0; ++i) {
    held.push_back(static_cast<char>(before[i]));
  }
  if (!refusal.empty() || codes == held) {
    // Refused, or given the name it holds: no byte changes, not even those after its zero.
    FUZZ_CHECK(std::equal(before.begin(), before.end(), now.begin(), now.end()));
  } else {
    FUZZ_CHECK(std::equal(before.begin(), before.begin() + name_at, now.begin()));
    FUZZ_CHECK(std::equal(before.begin() + field_end, before.end(), now.begin() + field_end));
    for (std::size_t k = 0; name_at + k < field_end; ++k) {
      FUZZ_CHECK(now[name_at + k] == (k < codes.size() ? static_cast<std::uint8_t>(codes[k]) : 0));
    }
  }
  FUZZ_CHECK(document.Length() == size);
  return 0;
}
