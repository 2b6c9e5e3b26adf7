#include "menu/menu_file.h"

#include <algorithm>

namespace menu {
namespace {

// The buffer bytes of the record at `offset`, cut at the buffer's end. Records of a file that
// fits the buffer end inside it; the cut only keeps a wrong length from overrunning it.
template <class Bytes>
auto RecordSpan(Bytes& data, std::size_t offset) {
  const std::size_t start = std::min(offset, data.size());
  return std::span(data).subspan(start, std::min(kRecordSize, data.size() - start));
}

}  // namespace

std::string TMenuRecord::Name() const {
  const auto first = Bytes.begin() + kNameByte;
  const auto end = std::find(first, Bytes.end(), std::uint8_t{0});
  return std::string(first, end);
}

TMenuFile::TMenuFile() : buffer_(kMenuCapacity) {}

bool TMenuFile::Load(std::span<const std::uint8_t> file) {
  if (file.size() < kHeaderSize || !buffer_.Assign(file)) return false;
  LoadRecords();
  return true;
}

void TMenuFile::LoadRecords() {
  const std::vector<std::uint8_t>& data = buffer_.Data;
  std::copy_n(data.begin(), kHeaderSize, header_.begin());
  ClearTree();
  records_.clear();

  // A record starts at each offset below Length - 10; the first is taken whatever the length.
  const std::size_t length = buffer_.Length();
  const std::size_t end = length > kHeaderSize ? length - kHeaderSize : 0;
  std::size_t offset = kHeaderSize;
  do {
    TMenuRecord record;
    record.Position = static_cast<std::int32_t>(records_.size());
    const std::span<const std::uint8_t> bytes = RecordSpan(data, offset);
    std::copy(bytes.begin(), bytes.end(), record.Bytes.begin());

    const std::uint8_t code = record.ParentCode();
    TMenuEntry* parent = nullptr;
    if (code != kTopLevelCode) parent = FindEntry(code == 1 ? 0 : code);

    TMenuEntry& entry = entries_.emplace_back();
    entry.Label = record.Name();
    entry.Record = records_.size();
    (parent ? parent->Children : top_level_).push_back(&entry);
    record.Entry = &entry;
    records_.push_back(record);
    offset += kRecordSize;
  } while (offset < end);
}

TMenuEntry* TMenuFile::FindEntry(std::int32_t position) const {
  // Row k holds the record at position k, so the rows placed so far answer directly.
  if (position < 0 || static_cast<std::size_t>(position) >= records_.size()) return nullptr;
  return records_[static_cast<std::size_t>(position)].Entry;
}

void TMenuFile::ClearTree() {
  for (TMenuRecord& record : records_) record.Entry = nullptr;
  top_level_.clear();
  entries_.clear();
}

bool TMenuFile::RenameRecord(std::size_t row, std::string_view text) {
  if (text.size() > kMaxNameLength) return false;
  TMenuRecord& record = records_.at(row);
  auto name = record.Bytes.begin() + kNameByte;
  name = std::copy(text.begin(), text.end(), name);
  *name = 0;
  if (record.Entry) record.Entry->Label = std::string(text);
  return true;
}

void TMenuFile::StoreRecords() {
  std::vector<std::uint8_t>& data = buffer_.Data;
  std::copy(header_.begin(), header_.end(), data.begin());
  std::size_t offset = kHeaderSize;
  for (const TMenuRecord& record : records_) {
    std::array<std::uint8_t, kRecordSize> bytes = record.Bytes;
    const std::size_t length = record.Name().size();
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(kNameByte + length), bytes.end(), 0);
    const std::span<std::uint8_t> target = RecordSpan(data, offset);
    std::copy_n(bytes.begin(), target.size(), target.begin());
    offset += kRecordSize;
  }
}

}  // namespace menu
