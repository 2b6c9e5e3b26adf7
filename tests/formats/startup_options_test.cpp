/*
 * Checks the switches of the startup options file, each held in one byte at a fixed offset. A
 * switch reads as on when its byte is 1 and as off for the other values tried; switching it off
 * writes that option's own clear value. The tests apply changes to a buffer and compare whole
 * snapshots, so a write to a wrong byte is caught. Apply returns an empty text on success and the
 * reason when it refuses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "formats/kinds.h"

namespace {

using formats::Field;
using Bytes = std::vector<std::uint8_t>;

const formats::Format& Options() { return formats::StartupOptions(); }
// A row outside the table throws from at() and so fails the test, where plain indexing would be
// undefined.
const Field& Option(std::size_t row) { return Options().Description().fields.at(row); }

// A buffer whose every byte differs from its neighbours and from 1, so a stray write shows.
seemio::TFileBuffer PatternedBuffer() {
  seemio::TFileBuffer buffer(formats::kStartupOptionsCapacity);
  Bytes file(buffer.Capacity());
  // Values run from 3 to 252 and then start again at 3, so 0, 1 and 2, the values an option
  // writes, do not occur beforehand. Every option therefore starts as off.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(3 + i % 250);
  buffer.Assign(file);
  return buffer;
}

TEST(StartupOptionTable, EachRowWritesItsOwnByteAndNothingElse) {
  const struct {
    std::size_t row;
    const char* key;
    std::size_t offset;
    std::uint8_t clear_value;
  } rows[] = {{0, "custom-startup", 35, 0},
              {1, "custom-outer-lcd-text", 39, 2},
              {2, "phone-number-without-dashes", 128, 0},
              {3, "splash-screen-blue-hellomoto", 448, 0},
              {4, "lock-phone-on-startup", 42, 0}};
  // Ties the table to the format's fields, so an option added without a row here fails at once.
  ASSERT_EQ(Options().Description().fields.size(), std::size(rows));
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    const Field& field = Option(r.row);
    EXPECT_EQ(field.key, r.key);
    EXPECT_EQ(field.control, "CheckBox" + std::to_string(r.row + 1));
    seemio::TFileBuffer buffer = PatternedBuffer();
    Bytes expected = buffer.Snapshot();
    EXPECT_EQ(Options().Read(field, buffer), formats::Value(false));
    EXPECT_EQ(Options().Apply(field, true, buffer), "");
    expected[r.offset] = 1;
    EXPECT_EQ(buffer.Snapshot(), expected);
    EXPECT_EQ(Options().Read(field, buffer), formats::Value(true));
    EXPECT_EQ(Options().Apply(field, false, buffer), "");
    // Switching off writes the fixed clear value and does not bring back the earlier byte: offset
    // 39 goes from 42 to 1 and then to 2.
    expected[r.offset] = r.clear_value;
    EXPECT_EQ(buffer.Snapshot(), expected);
    EXPECT_EQ(Options().Read(field, buffer), formats::Value(false));
  }
}

// The value 2 is what clearing this option writes, so it has to read as off just as 0 does.
TEST(StartupOptionTable, OnExactlyWhenTheByteIsOne) {
  seemio::TFileBuffer buffer(formats::kStartupOptionsCapacity);
  const struct {
    std::uint8_t value;
    bool on;
  } cases[] = {{0, false}, {1, true}, {2, false}, {5, false}, {0xFF, false}};
  for (const auto& c : cases) {
    buffer.Put(39, c.value);
    EXPECT_EQ(Options().Read(Option(1), buffer), formats::Value(c.on)) << int(c.value);
  }
}

// Past the end of a short file a box shows what the buffer holds there, from a longer file
// read before; a change there is refused, so it never reaches the contents.
TEST(StartupOptionTable, OffsetsBeyondTheFileShowTheBufferAndAreNeverWritten) {
  seemio::TFileBuffer buffer(formats::kStartupOptionsCapacity);
  Bytes longer(500, 0);
  longer[448] = 1;
  buffer.Assign(longer);
  // The shorter file replaces the first 100 bytes and leaves the 1 at offset 448 in the buffer,
  // beyond the contents.
  buffer.Assign(Bytes(100, 7));  // a shorter file read afterwards
  EXPECT_EQ(Options().Read(Option(3), buffer), formats::Value(true));
  EXPECT_EQ(Options().Apply(Option(3), false, buffer),
            "cannot change byte 448 (0x1C0): it lies beyond the end of this 100-byte file");
  // The refused change must leave the buffer's byte as it was, or the box would show a value that
  // was not accepted.
  EXPECT_EQ(buffer.At(448), 1);
  EXPECT_EQ(Options().Apply(Option(3), true, buffer), "");  // what it shows: no change
  EXPECT_EQ(Bytes(buffer.Contents().begin(), buffer.Contents().end()), Bytes(100, 7));
}

TEST(StartupOptionTable, SwitchingTheCustomLcdTextOnWritesByte39AsTicked) {
  const formats::BytePatch on = formats::CustomLcdTextOn();
  EXPECT_EQ(on.offset, 39u);
  EXPECT_EQ(on.offset, formats::kCustomLcdTextOffset);
  EXPECT_EQ(on.value, 1);
  seemio::TFileBuffer buffer = PatternedBuffer();
  const Bytes before = buffer.Snapshot();
  buffer.Put(on.offset, on.value);
  EXPECT_EQ(Options().Read(Option(1), buffer), formats::Value(true));
  Bytes expected = before;
  // This byte held 42 in the pattern; the rest of the snapshot must stay the same.
  expected[39] = 1;
  EXPECT_EQ(buffer.Snapshot(), expected);
}

}  // namespace
