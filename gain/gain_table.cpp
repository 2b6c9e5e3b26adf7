/*
 * Reads and writes levels by row number, counted from 1, through the offsets in kGainRows; a
 * stored byte above 8 is returned as it is, but SetLevel throws for one before writing.
 */
#include "gain/gain_table.h"

#include <stdexcept>
#include <string>

namespace gain {
namespace {

const TGainRow& Row(int row) {
  if (row < 1 || row > kRowCount) throw std::out_of_range("No gain row " + std::to_string(row));
  return kGainRows[static_cast<std::size_t>(row - 1)];
}

}  // namespace

std::uint8_t TGainTable::GetLevel(int row) const { return buffer_.At(Row(row).Offset); }

void TGainTable::SetLevel(int row, int value) {
  const TGainRow& target = Row(row);
  if (value < 0 || value > kMaxLevel) {
    throw std::out_of_range("Gain level " + std::to_string(value) + " is not from 0 to 8");
  }
  buffer_.Put(target.Offset, static_cast<std::uint8_t>(value));
}

}  // namespace gain
