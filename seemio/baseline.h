#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace seemio {

// The bytes an editor last read or saved. The editor is modified when what a save would
// write differs from them.
class Baseline {
 public:
  void Set(std::span<const std::uint8_t> bytes) {
    bytes_.assign(bytes.begin(), bytes.end());
    set_ = true;
  }
  void Clear() {
    bytes_.clear();
    set_ = false;
  }
  bool IsSet() const { return set_; }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }
  // Before any file, nothing is modified.
  bool Differs(std::span<const std::uint8_t> now) const {
    return set_ && !std::equal(bytes_.begin(), bytes_.end(), now.begin(), now.end());
  }

 private:
  std::vector<std::uint8_t> bytes_;
  bool set_ = false;
};

}  // namespace seemio
