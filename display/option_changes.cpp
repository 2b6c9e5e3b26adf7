#include "display/option_changes.h"

#include <algorithm>

#include "display/startup_options.h"
#include "seemio/codes.h"

namespace display {

std::vector<seemio::Change> OptionChanges(std::span<const std::uint8_t> before,
                                          std::span<const std::uint8_t> after) {
  seemio::TFileBuffer old_buffer(kStartupOptionsCapacity);
  seemio::TFileBuffer new_buffer(kStartupOptionsCapacity);
  old_buffer.Assign(before.first(std::min(before.size(), kStartupOptionsCapacity)));
  new_buffer.Assign(after.first(std::min(after.size(), kStartupOptionsCapacity)));

  std::vector<seemio::Change> changes;
  std::vector<std::size_t> reported;
  for (std::size_t row = 0; row < StartupOptionTable.size(); ++row) {
    const bool was = OptionIsOn(old_buffer, row);
    const bool is = OptionIsOn(new_buffer, row);
    const StartupOption& option = StartupOptionTable[row];
    // A byte past the end of either file is not in it: the length row tells.
    if (was == is || option.offset >= std::min(before.size(), after.size())) continue;
    changes.push_back({seemio::CodesToUtf8(option.caption), option.offset, std::nullopt, was, is});
    reported.push_back(option.offset);
  }
  // A box shows only whether its byte is 1: a change between two "off" values (0 and 2) is
  // listed as bits.
  auto rest = seemio::UncoveredChanges(before, after, [&](std::size_t offset, int) {
    return std::find(reported.begin(), reported.end(), offset) != reported.end();
  });
  changes.insert(changes.end(), rest.begin(), rest.end());
  return changes;
}

}  // namespace display
