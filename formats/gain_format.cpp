#include "formats/codecs.h"
#include "formats/kinds.h"
#include "seemio/changes.h"

namespace formats {
namespace {

// One level of gain_table.bin: a byte of 0 to 8 at a fixed offset.
struct Level {
  std::size_t offset;
  const char* caption;  // the window's caption as it stands, spaces included
  const char* key;      // stable, for scripts and text forms
};

// Rows 1 to 5 in order.
constexpr Level kLevels[] = {
    {13, "Earpiece Volume: ", "earpiece-volume"},
    {25, "Inner Keypad Volume:", "inner-keypad-volume"},
    {49, "Speakerphone Volume", "speakerphone-volume"},
    {73, "Ringtone/Video Volume: ", "ringtone-video-volume"},
    {78, "System Tone Volume: ", "system-tone-volume"},
};

KindDescription Describe() {
  KindDescription kind;
  kind.name = "gain";
  kind.listing = "levels";
  kind.title = "Gain table";
  kind.file_names = {"gain_table.bin"};
  kind.capacity = kGainCapacity;
  int row = 0;
  for (const Level& level : kLevels) {
    Field field;
    field.key = level.key;
    field.label = seemio::FieldName(level.caption);
    field.control = "TrackBar" + std::to_string(++row);
    field.caption = field.label;
    field.screen_caption = level.caption;
    field.label_control = "Label" + std::to_string(row);
    field.offset = level.offset;
    field.type = FieldType::kNumber;
    field.min = 0;
    field.max = kMaxLevel;
    field.control_kind = ControlKind::kSlider;
    field.order = row;
    field.codec = &ByteNumberCodec();
    kind.fields.push_back(std::move(field));
  }
  return kind;
}

}  // namespace

const Format& GainTable() {
  static const Format format(Describe());
  return format;
}

}  // namespace formats
