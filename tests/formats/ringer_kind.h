#pragma once

#include <string_view>

namespace kinds_testing {

// The example a user writes: the ring settings record of 0123_0001.seem, with a field of each
// sort a user's description has.
inline constexpr std::string_view kRingerDescription = R"(# The ring settings record of 0123_0001.seem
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

}  // namespace kinds_testing
