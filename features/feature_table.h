#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "features/feature_buffer.h"

namespace features {

enum class FeatureKind {
  Plain,     // checked exactly when the bit is 1
  Inverted,  // checked exactly when the bit is 0
  Radio,     // selected exactly when the bit holds the button's radio_value
};

// The bits a control writes, in the order written; the control shows the first.
class BitList {
 public:
  constexpr BitList(std::initializer_list<int> bits) {
    for (int bit : bits) bits_[count_++] = static_cast<std::uint8_t>(bit);
  }
  constexpr int Shown() const { return bits_[0]; }
  constexpr const std::uint8_t* begin() const { return bits_.data(); }
  constexpr const std::uint8_t* end() const { return bits_.data() + count_; }
  constexpr std::size_t size() const { return count_; }

 private:
  std::array<std::uint8_t, 3> bits_{};
  std::size_t count_ = 0;
};

struct FeatureRow {
  const char* control;
  // Caption of the frame that holds the control; the two window children name the frame
  // they are drawn over.
  const char* frame;
  int top;  // inside the frame; every control stands kFeatureLeft from the frame's left edge
  const char* caption;
  std::int32_t byte;
  BitList bits;
  FeatureKind kind = FeatureKind::Plain;
  bool radio_value = false;   // the bit value that selects a radio button
  bool window_child = false;  // a child of the window itself, not of its frame
};

struct FeatureFrame {
  const char* caption;
  int left;
  int top;
  int width;
  int height;
};

inline constexpr int kFeatureLeft = 16;
inline constexpr int kFeatureHeight = 17;

// The 63 controls of the feature editor and the bits they stand for.
std::span<const FeatureRow> FeatureTable();
// The thirteen frames that hold them, in window client coordinates.
std::span<const FeatureFrame> FeatureFrames();

// The state a control shows for the buffer: checked, or selected for a radio button.
bool ControlState(const FeatureRow& row, const FeatureBuffer& buffer);
// Writes a control's new state into its bits. A radio button writes only when it becomes
// selected.
void ApplyControlState(const FeatureRow& row, FeatureBuffer& buffer, bool checked);

}  // namespace features
