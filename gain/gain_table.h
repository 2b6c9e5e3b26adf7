#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gain {

// The gain_table.bin file: five level bytes of 0 to 8 at fixed offsets, in a file of at most
// 1024 bytes; every other byte goes back as it was read.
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

}  // namespace gain
