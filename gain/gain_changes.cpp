#include "gain/gain_changes.h"

#include <algorithm>

#include "gain/gain_table.h"
#include "seemio/codes.h"

namespace gain {
std::vector<seemio::Change> GainChanges(std::span<const std::uint8_t> before,
                                        std::span<const std::uint8_t> after) {
  TGainTable old_table;
  TGainTable new_table;
  old_table.Load(before.first(std::min(before.size(), kGainCapacity)));
  new_table.Load(after.first(std::min(after.size(), kGainCapacity)));

  std::vector<seemio::Change> changes;
  for (int row = 1; row <= kRowCount; ++row) {
    const std::int64_t was = old_table.GetLevel(row);
    const std::int64_t is = new_table.GetLevel(row);
    if (was == is) continue;
    const TGainRow& info = kGainRows[static_cast<std::size_t>(row - 1)];
    // A byte past the end of either file is not in it: the length row tells.
    if (info.Offset >= std::min(before.size(), after.size())) continue;
    changes.push_back({seemio::FieldName(info.Label), info.Offset, std::nullopt, was, is});
  }
  // A level is shown as stored, so every change of a level byte has its row above.
  auto rest = seemio::UncoveredChanges(before, after, [](std::size_t offset, int) {
    return std::any_of(kGainRows.begin(), kGainRows.end(),
                       [&](const TGainRow& row) { return row.Offset == offset; });
  });
  changes.insert(changes.end(), rest.begin(), rest.end());
  return changes;
}

}  // namespace gain
