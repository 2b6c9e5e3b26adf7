#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "features/feature_buffer.h"
#include "seemio/file_buffer.h"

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
  // The field's stable key, for scripts and text forms: it never depends on a window.
  const char* key;
  const char* control;
  // Caption of the frame that holds the control.
  const char* frame;
  // Where the control stands in its frame: controls go top to bottom by this.
  int top;
  const char* caption;
  std::int32_t byte;
  BitList bits;
  FeatureKind kind = FeatureKind::Plain;
  bool radio_value = false;  // the bit value that selects a radio button
  // Drawn over its frame by the window in the original arrangement; here it stands inside
  // the frame at its row like every other control.
  bool window_child = false;
};

// A frame's place on screen: its column from the left, and its position in that column from
// the top.
struct FeatureFrame {
  const char* caption;
  int column;
  int order;
};

inline constexpr int kFeatureColumns = 3;

// The 63 controls of the feature editor and the bits they stand for.
std::span<const FeatureRow> FeatureTable();
// The thirteen frames that hold them, in the order of their object names (GroupBox1 on).
std::span<const FeatureFrame> FeatureFrames();

// The state a control shows for the buffer: checked, or selected for a radio button.
bool ControlState(const FeatureRow& row, const seemio::TFileBuffer& buffer);
// Writes a control's new state into its bits. A radio button writes only when it becomes
// selected.
void ApplyControlState(const FeatureRow& row, seemio::TFileBuffer& buffer, bool checked);

}  // namespace features
