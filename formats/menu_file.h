#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "seemio/file_buffer.h"

namespace menu {

inline constexpr std::size_t kMenuCapacity = 100000;
inline constexpr std::size_t kHeaderSize = 10;
inline constexpr std::size_t kRecordSize = 22;
inline constexpr std::size_t kParentCodeByte = 1;
inline constexpr std::size_t kNameByte = 6;
inline constexpr std::size_t kNameFieldSize = 16;
// Names read from a file may fill all 16 bytes; a name given here leaves room for its zero.
inline constexpr std::size_t kMaxNameLength = 15;
inline constexpr std::uint8_t kTopLevelCode = 255;

struct TMenuEntry;

// How many records a file of `length` bytes holds: one at each offset 10 + 22k below
// length - 10, and the first whatever the length. A file shorter than the header has none.
std::size_t RecordCount(std::size_t length);
// Where the record at `position` starts.
constexpr std::size_t RecordOffset(std::size_t position) {
  return kHeaderSize + position * kRecordSize;
}

// The position of the entry a record's parent code names: 1 names the first entry, as 0
// does; 255 (kTopLevelCode) names none.
constexpr std::size_t ParentPosition(std::uint8_t code) { return code == 1 ? 0 : code; }
// Where the name of the record at `position` starts.
constexpr std::size_t NameOffset(std::size_t position) {
  return RecordOffset(position) + kNameByte;
}
// The name of the record at `position` in a file's bytes: the bytes before the first zero of
// its 16, all 16 without one. What lies past the end of the bytes reads as zeros.
std::string NameAt(std::span<const std::uint8_t> file, std::size_t position);

// One 22-byte record of the file, copied out of the buffer.
struct TMenuRecord {
  std::array<std::uint8_t, kRecordSize> Bytes{};
  std::int32_t Position = 0;
  TMenuEntry* Entry = nullptr;  // none while the record is not in the tree

  std::uint8_t ParentCode() const { return Bytes[kParentCodeByte]; }
  // The bytes of the name field before the first zero, all 16 when there is none.
  std::string Name() const;
};

struct TMenuEntry {
  std::string Label;  // 8-bit codes, one byte a character
  std::vector<TMenuEntry*> Children;
  std::size_t Record = 0;  // its row in the record table
};

// The mma_ucp file's tree: a 10-byte header, then 22-byte records whose parent codes shape
// the menu. Names change through the file's format (formats::MenuTree()), not here.
class TMenuFile {
 public:
  TMenuFile();

  const seemio::TFileBuffer& Buffer() const { return buffer_; }
  const std::vector<TMenuRecord>& Records() const { return records_; }
  std::size_t RecordCount() const { return records_.size(); }
  const std::vector<TMenuEntry*>& TopLevel() const { return top_level_; }

  // Takes a whole file into the buffer and builds the table and tree from it. Refuses a file
  // too short to hold the header, or too large for the buffer: gives false and changes nothing.
  // A record that runs past the file's end takes the buffer's bytes there as they stand.
  bool Load(std::span<const std::uint8_t> file);
  // Why Load refuses a file of `size` bytes, for "Could not read PATH: " to lead: "it is 4
  // bytes, too short to hold the 10-byte header". Empty for a size Load takes.
  static std::string LoadRefusal(std::size_t size);

  // The entry of the record at `position` among the records placed in the tree so far.
  TMenuEntry* FindEntry(std::int32_t position) const;

  // Drops the tree; the record table stays.
  void ClearTree();

  // Why a name of `text` (8-bit codes) is refused: "Max Length is 15". Empty for a name of
  // at most 15 characters.
  static std::string RenameRefusal(std::string_view text);

 private:
  // Builds the record table and the tree from the buffer, which holds at least the header.
  void LoadRecords();

  seemio::TFileBuffer buffer_;
  std::vector<TMenuRecord> records_;
  std::deque<TMenuEntry> entries_;  // a deque, so links to entries stay valid as it grows
  std::vector<TMenuEntry*> top_level_;
};

}  // namespace menu
