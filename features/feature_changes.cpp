#include "features/feature_changes.h"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "features/feature_table.h"
#include "seemio/codes.h"

namespace features {
namespace {

// The controls as the window shows them: columns left to right, frames top to bottom, then
// the controls of a frame top to bottom.
const std::vector<const FeatureRow*>& ScreenOrder() {
  static const std::vector<const FeatureRow*> order = [] {
    const auto place = [](const FeatureRow& row) {
      for (const FeatureFrame& frame : FeatureFrames()) {
        if (std::string_view(frame.caption) == row.frame) {
          return std::tuple(frame.column, frame.order, row.top);
        }
      }
      return std::tuple(kFeatureColumns, 0, row.top);
    };
    std::vector<const FeatureRow*> rows;
    for (const FeatureRow& row : FeatureTable()) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [&](const FeatureRow* a, const FeatureRow* b) {
      return place(*a) < place(*b);
    });
    return rows;
  }();
  return order;
}

}  // namespace

std::vector<seemio::Change> FeatureChanges(std::span<const std::uint8_t> before,
                                           std::span<const std::uint8_t> after) {
  // Controls read the buffer as the window does, so a control past the end of a shorter file
  // shows what a fresh buffer holds there.
  FeatureBuffer old_buffer;
  FeatureBuffer new_buffer;
  old_buffer.Assign(before.first(std::min<std::size_t>(before.size(), FeatureBuffer::kCapacity)));
  new_buffer.Assign(after.first(std::min<std::size_t>(after.size(), FeatureBuffer::kCapacity)));

  std::vector<seemio::Change> changes;
  std::vector<const FeatureRow*> reported;
  for (const FeatureRow* row_in_order : ScreenOrder()) {
    const FeatureRow& row = *row_in_order;
    const bool was = ControlState(row, old_buffer);
    const bool is = ControlState(row, new_buffer);
    // A byte past the end of either file is not in it: the length row tells.
    if (was == is || static_cast<std::size_t>(row.byte) >= std::min(before.size(), after.size())) {
      continue;
    }
    changes.push_back({seemio::CodesToUtf8(row.caption), static_cast<std::size_t>(row.byte),
                       row.bits.Shown(), was, is});
    reported.push_back(&row);
  }
  // The bits of a control whose row is listed are accounted for; any other changed bit, also
  // one a control writes but does not show, is listed by itself so nothing changes unseen.
  auto rest = seemio::UncoveredChanges(before, after, [&](std::size_t offset, int bit) {
    return std::any_of(reported.begin(), reported.end(), [&](const FeatureRow* row) {
      return static_cast<std::size_t>(row->byte) == offset &&
             std::find(row->bits.begin(), row->bits.end(), bit) != row->bits.end();
    });
  });
  changes.insert(changes.end(), rest.begin(), rest.end());
  return changes;
}

}  // namespace features
