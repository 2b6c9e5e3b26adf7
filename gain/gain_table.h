#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "seemio/file_buffer.h"

namespace gain {

inline constexpr std::size_t kGainCapacity = 1024;
inline constexpr int kRowCount = 5;
inline constexpr std::uint8_t kMaxLevel = 8;

struct TGainRow {
  std::size_t Offset;
  const char* Label;
  const char* Key;  // stable, for scripts and text forms
};

// Rows 1 to 5 in order. The labels are the window's captions as they stand, spaces included.
inline constexpr std::array<TGainRow, kRowCount> kGainRows = {{
    {13, "Earpiece Volume: ", "earpiece-volume"},
    {25, "Inner Keypad Volume:", "inner-keypad-volume"},
    {49, "Speakerphone Volume", "speakerphone-volume"},
    {73, "Ringtone/Video Volume: ", "ringtone-video-volume"},
    {78, "System Tone Volume: ", "system-tone-volume"},
}};

// The gain_table.bin file: five level bytes at fixed offsets; every other byte goes back as
// it was read.
class TGainTable {
 public:
  TGainTable() : buffer_(kGainCapacity) {}

  const seemio::TFileBuffer& Buffer() const { return buffer_; }
  // Takes a whole file; refuses (false, nothing changed) one larger than the buffer.
  bool Load(std::span<const std::uint8_t> file) { return buffer_.Assign(file); }
  // Puts back every byte of the buffer as an earlier Snapshot() of it held.
  void Restore(std::span<const std::uint8_t> bytes) { buffer_.Write(0, bytes); }

  // The level byte of row 1 to 5 as it stands in the buffer, 0 to 255.
  std::uint8_t GetLevel(int row) const;
  // Stores a level of 0 to 8 into the row's byte; throws std::out_of_range otherwise.
  void SetLevel(int row, int value);

 private:
  seemio::TFileBuffer buffer_;
};

}  // namespace gain
