#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/menu_file.h"

namespace menu_testing {

using Bytes = std::vector<std::uint8_t>;

struct RecordShape {
  std::uint8_t parent;
  std::string name;
  std::uint8_t tail = 0;  // what fills the name field after the name's zero
};

// Header bytes A0 to A9.
inline Bytes Header() {
  Bytes header;
  for (std::uint8_t b = 0xA0; b < 0xAA; ++b) header.push_back(b);
  return header;
}

// Record k carries 0x40+k in byte 0 and 0x50+k..0x80+k in bytes 2 to 5, so a record copied to
// the wrong place or a changed uninterpreted byte shows in a comparison.
inline Bytes RecordBytes(std::size_t k, const RecordShape& shape) {
  const auto tag = static_cast<std::uint8_t>(k);
  Bytes record(menu::kRecordSize, shape.tail);
  record[0] = static_cast<std::uint8_t>(0x40 + tag);
  record[1] = shape.parent;
  for (std::size_t i = 2; i < menu::kNameByte; ++i) {
    record[i] = static_cast<std::uint8_t>(0x30 + 0x10 * i + tag);
  }
  const std::size_t length = std::min(shape.name.size(), menu::kNameFieldSize);
  std::copy_n(shape.name.begin(), length, record.begin() + menu::kNameByte);
  if (length < menu::kNameFieldSize) record[menu::kNameByte + length] = 0;
  return record;
}

// A whole mma_ucp: the header, the records, then `trailing` bytes.
inline Bytes MenuFileBytes(const std::vector<RecordShape>& records, const Bytes& trailing = {}) {
  Bytes file = Header();
  for (std::size_t k = 0; k < records.size(); ++k) {
    const Bytes record = RecordBytes(k, records[k]);
    file.insert(file.end(), record.begin(), record.end());
  }
  file.insert(file.end(), trailing.begin(), trailing.end());
  return file;
}

// The same file as this system writes it back: every name field zero after the name.
inline Bytes WithZeroTails(const std::vector<RecordShape>& records, const Bytes& trailing = {}) {
  std::vector<RecordShape> clean = records;
  for (RecordShape& shape : clean) shape.tail = 0;
  return MenuFileBytes(clean, trailing);
}

// The tree as text: labels, children in brackets, "A[B,C],D".
inline std::string Render(const std::vector<menu::TMenuEntry*>& entries) {
  std::string text;
  for (const menu::TMenuEntry* entry : entries) {
    if (!text.empty()) text += ',';
    text += entry->Label;
    if (!entry->Children.empty()) text += '[' + Render(entry->Children) + ']';
  }
  return text;
}

}  // namespace menu_testing
