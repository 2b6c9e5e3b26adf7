#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace seemio {

// One read from a file: fills at most `most` bytes at `into` and gives how many it filled,
// 0 at the end of the file, or minus the system's error number.
using ReadChunk = std::function<std::ptrdiff_t(std::uint8_t* into, std::size_t most)>;

struct ReadToEndResult {
  std::vector<std::uint8_t> bytes;  // everything read, when the whole file fitted
  bool oversize = false;            // more than `capacity` bytes arrived; `bytes` is empty
  int error = 0;                    // the system's error number of a failed read; 0 if none
};

// Reads until the file reports its end, never trusting a size taken before: a file that grew
// since is read whole or found oversize, one that shrank gives what it holds. All or nothing:
// on `oversize` or `error`, no bytes are given. A read interrupted by a signal is repeated.
// `expected` (the size the file had a moment ago, or 0) only sets the room the read starts
// with, so that a file of that size is read into one block.
ReadToEndResult ReadToEnd(const ReadChunk& read, std::size_t capacity, std::size_t expected = 0);

// Reads until `count` bytes arrived or the file ended, whichever comes first.
ReadToEndResult ReadAtMost(const ReadChunk& read, std::size_t count, std::size_t expected = 0);

}  // namespace seemio
