// A menu file loaded and stored again gives back every byte outside the name fields, and
// each name followed by zero bytes; renames longer than 15 characters are refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "menu/menu_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  menu::TMenuFile file;
  if (!file.Load(std::span(data, size))) {
    FUZZ_CHECK(size < menu::kHeaderSize || size > menu::kMenuCapacity);
    return 0;
  }
  // Every record maps to exactly one tree entry.
  std::size_t linked = 0;
  for (const menu::TMenuRecord& record : file.Records()) {
    FUZZ_CHECK(record.Entry != nullptr);
    ++linked;
  }
  FUZZ_CHECK(linked == file.RecordCount());

  if (file.RecordCount() > 0) {
    const std::size_t row = size % file.RecordCount();
    FUZZ_CHECK(!file.RenameRecord(row, std::string(16, 'x')));
    // Renaming a record to its own name changes no byte.
    const std::string name = file.Records()[row].Name();
    if (name.size() <= menu::kMaxNameLength) FUZZ_CHECK(file.RenameRecord(row, name));
  }
  // What the fresh buffer held beyond the file: zero.
  std::vector<std::uint8_t> original(data, data + size);
  original.resize(menu::kMenuCapacity, 0);
  file.StoreRecords();
  const auto stored = file.Buffer().Contents();
  FUZZ_CHECK(stored.size() == size);
  for (std::size_t i = 0; i < size; ++i) {
    bool in_name_tail = false;
    if (i >= menu::kHeaderSize) {
      const std::size_t row = (i - menu::kHeaderSize) / menu::kRecordSize;
      const std::size_t start = menu::kHeaderSize + row * menu::kRecordSize + menu::kNameByte;
      if (row < file.RecordCount() && i >= start) {
        std::size_t name_length = 0;
        while (name_length < menu::kNameFieldSize && original[start + name_length] != 0)
          ++name_length;
        in_name_tail = i >= start + name_length;
      }
    }
    FUZZ_CHECK(stored[i] == (in_name_tail ? 0 : original[i]));
  }
  return 0;
}
