#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "seemio/file_buffer.h"

namespace display {

// The copy of 004a_0001.seem that the start-up options editor holds.
inline constexpr std::size_t kStartupOptionsCapacity = 1024;

// One start-up option: a byte at a fixed offset of 004a_0001.seem. Its box is ticked exactly
// when the byte is 1; a clear writes the row's own clear value.
struct StartupOption {
  const char* key;  // stable, for scripts and text forms
  const char* box;
  const char* caption;
  std::size_t offset;
  std::uint8_t tick_value;
  std::uint8_t clear_value;
};

// In the order the boxes stand, CheckBox1 on top.
inline constexpr std::array<StartupOption, 5> StartupOptionTable{{
    {"custom-startup", "CheckBox1", "Custom Startup(/a/custwakeup.gif)", 35, 1, 0},
    {"custom-outer-lcd-text", "CheckBox2", "Custom Outer LCD Text", 39, 1, 2},
    {"phone-number-without-dashes", "CheckBox3", "Display phone number with no dashes", 128, 1, 0},
    {"splash-screen-blue-hellomoto", "CheckBox4",
     "Splash Screen(On = Blue hellomoto; Off = Original hellomoto", 448, 1, 0},
    {"lock-phone-on-startup", "CheckBox5", "Lock phone on startup", 42, 1, 0},
}};

// The row of byte 39, the custom outer display text switch (1 on, 2 off); the outer display
// text window sets it to 1 in the file itself.
inline constexpr std::size_t kCustomLcdTextRow = 1;

// One byte to write where it stands in a file, the rest of the file untouched.
struct BytePatch {
  std::size_t offset;
  std::uint8_t value;
};

// Switches the custom outer display text on: byte 39 set to its tick value, 1.
constexpr BytePatch CustomLcdTextOn() {
  const StartupOption& option = StartupOptionTable[kCustomLcdTextRow];
  return {option.offset, option.tick_value};
}

// Offsets are positions in the file, read and written in the buffer whatever its Length: a
// change beyond Length never reaches a saved file. Throw std::out_of_range for a row past
// the table.
bool OptionIsOn(const seemio::TFileBuffer& buffer, std::size_t row);
void SetOption(seemio::TFileBuffer& buffer, std::size_t row, bool on);

}  // namespace display
