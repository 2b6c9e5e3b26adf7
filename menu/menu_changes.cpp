#include "menu/menu_changes.h"

#include <algorithm>

#include "menu/menu_file.h"
#include "seemio/codes.h"

namespace menu {

std::vector<seemio::Change> MenuChanges(std::span<const std::uint8_t> before,
                                        std::span<const std::uint8_t> after) {
  // A file the menu cannot take (shorter than the header, larger than the buffer) has no
  // records; its bytes and length are still compared.
  TMenuFile old_file;
  TMenuFile new_file;
  const bool old_read = old_file.Load(before);
  const bool new_read = new_file.Load(after);
  const std::size_t common =
      old_read && new_read ? std::min(old_file.RecordCount(), new_file.RecordCount()) : 0;

  std::vector<seemio::Change> changes;
  std::vector<bool> listed(common, false);
  for (std::size_t row = 0; row < common; ++row) {
    const TMenuRecord& was = old_file.Records()[row];
    const TMenuRecord& is = new_file.Records()[row];
    if (was.Name() == is.Name()) continue;
    changes.push_back({"menu entry " + std::to_string(was.Position),
                       kHeaderSize + row * kRecordSize + kNameByte, std::nullopt,
                       seemio::CodesToUtf8(was.Name()), seemio::CodesToUtf8(is.Name())});
    listed[row] = true;
  }
  // A listed name accounts for its whole field; a change the name does not show (a byte after
  // its zero, saved as zero) is listed as bits.
  auto rest = seemio::UncoveredChanges(before, after, [&](std::size_t offset, int) {
    if (offset < kHeaderSize) return false;
    const std::size_t row = (offset - kHeaderSize) / kRecordSize;
    const std::size_t within = (offset - kHeaderSize) % kRecordSize;
    return row < common && listed[row] && within >= kNameByte &&
           within < kNameByte + kNameFieldSize;
  });
  changes.insert(changes.end(), rest.begin(), rest.end());
  return changes;
}

}  // namespace menu
