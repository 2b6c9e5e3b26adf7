#pragma once

#include <string>
#include <string_view>

namespace kinds_testing {

// The example a user writes: the ring settings record of 0123_0001.seem, with a field of each
// sort a user's description has.
inline constexpr std::string_view kRingerDescription =
    R"(# The ring settings record of 0123_0001.seem
kind = "ringer"
title = "Ringer Settings"
files = ["0123_0001.seem"]
size = 24

[[field]]
key = "silent-mode"
label = "Silent Mode"
type = "switch"
byte = 0x04
bit = 2

[[field]]
key = "ring-volume"
label = "Ring Volume"
type = "number"
byte = 0x05
min = 0
max = 7

[[field]]
key = "ring-style"
label = "Ring Style"
type = "choice"
byte = 0x06
values = { 0 = "Loud", 1 = "Soft", 2 = "Vibrate" }

[[field]]
key = "owner-name"
label = "Owner Name"
type = "text"
byte = 0x08
length = 12
group = "Owner"
)";

// A record of the kind, 24 bytes: silent mode on (with bit 7 of its byte set, which no field
// names), ring volume 3, ring style Soft, owner "Alice" padded with zeros to 12 bytes, and
// every other byte `fill`.
inline std::string RingerRecord(char fill = 0) {
  std::string file(24, fill);
  file[4] = '\x84';
  file[5] = 3;
  file[6] = 1;
  file.replace(8, 12, std::string("Alice\0\0\0\0\0\0\0", 12));
  return file;
}

}  // namespace kinds_testing
