#include "formats/menu_file.h"

#include <algorithm>

namespace menu {
namespace {

// The buffer bytes of the record at `offset`, cut at the buffer's end. Records of a file that
// fits the buffer end inside it; the cut only keeps a wrong length from overrunning it.
std::span<const std::uint8_t> RecordSpan(std::span<const std::uint8_t> data, std::size_t offset) {
  const std::size_t start = std::min(offset, data.size());
  return data.subspan(start, std::min(kRecordSize, data.size() - start));
}

}  // namespace

std::size_t RecordCount(std::size_t length) {
  if (length < kHeaderSize) return 0;
  // Records 1 and on start at 10 + 22k below length - 10, that is at k < (length - 20) / 22.
  const std::size_t end = length - kHeaderSize;
  return end > RecordOffset(1) ? 1 + (end - RecordOffset(1) - 1) / kRecordSize + 1 : 1;
}

std::string NameAt(std::span<const std::uint8_t> file, std::size_t position) {
  const std::size_t start = std::min(NameOffset(position), file.size());
  const auto field = file.subspan(start, std::min(kNameFieldSize, file.size() - start));
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return std::string(reinterpret_cast<const char*>(field.data()),
                     static_cast<std::size_t>(end - field.begin()));
}

std::string TMenuRecord::Name() const {
  const auto first = Bytes.begin() + kNameByte;
  const auto end = std::find(first, Bytes.end(), std::uint8_t{0});
  return std::string(first, end);
}

TMenuFile::TMenuFile() : buffer_(kMenuCapacity) {}

bool TMenuFile::Load(std::span<const std::uint8_t> file) {
  if (!LoadRefusal(file.size()).empty() || !buffer_.Assign(file)) return false;
  LoadRecords();
  return true;
}

std::string TMenuFile::LoadRefusal(std::size_t size) {
  const std::string bytes = "it is " + std::to_string(size) + " bytes";
  if (size < kHeaderSize) {
    return bytes + ", too short to hold the " + std::to_string(kHeaderSize) + "-byte header";
  }
  if (size > kMenuCapacity) {
    return bytes + "; a menu file holds at most " + std::to_string(kMenuCapacity) + " bytes";
  }
  return {};
}

void TMenuFile::LoadRecords() {
  const std::span<const std::uint8_t> data = buffer_.Bytes();
  ClearTree();
  records_.clear();

  const std::size_t count = std::max<std::size_t>(menu::RecordCount(buffer_.Length()), 1);
  for (std::size_t position = 0; position < count; ++position) {
    const std::size_t offset = RecordOffset(position);
    TMenuRecord record;
    record.Position = static_cast<std::int32_t>(records_.size());
    const std::span<const std::uint8_t> bytes = RecordSpan(data, offset);
    std::copy(bytes.begin(), bytes.end(), record.Bytes.begin());

    const std::uint8_t code = record.ParentCode();
    TMenuEntry* parent = nullptr;
    if (code != kTopLevelCode) parent = FindEntry(ParentPosition(code));

    TMenuEntry& entry = entries_.emplace_back();
    entry.Label = record.Name();
    entry.Record = records_.size();
    (parent ? parent->Children : top_level_).push_back(&entry);
    record.Entry = &entry;
    records_.push_back(record);
  }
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

std::string TMenuFile::RenameRefusal(std::string_view text) {
  if (text.size() > kMaxNameLength) return "Max Length is " + std::to_string(kMaxNameLength);
  return {};
}

}  // namespace menu
