#include "display/lcd_text_changes.h"

#include "display/seem_text.h"
#include "seemio/codes.h"

namespace display {

std::vector<seemio::Change> LcdTextChanges(std::span<const std::uint8_t> before,
                                           std::span<const std::uint8_t> after) {
  const std::string was = DecodeSeemText(before, before.size());
  const std::string is = DecodeSeemText(after, after.size());
  std::vector<seemio::Change> changes;
  if (was != is) {
    changes.push_back({"Current LCD Text", std::size_t{0}, std::nullopt, seemio::CodesToUtf8(was),
                       seemio::CodesToUtf8(is)});
  }
  // The text row accounts for the record's bytes; other changed bytes (the fill after the
  // text, or any byte when the text reads the same) are listed as bits.
  const bool text_listed = !changes.empty();
  auto rest = seemio::UncoveredChanges(before, after, [&](std::size_t offset, int) {
    return text_listed && offset < kLcdTextRecord.length;
  });
  changes.insert(changes.end(), rest.begin(), rest.end());
  return changes;
}

}  // namespace display
