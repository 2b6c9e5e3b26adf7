#include "formats/codecs.h"
#include "formats/kinds.h"
#include "seemio/codes.h"

namespace formats {
namespace {

// One start-up option: a byte at a fixed offset of 004a_0001.seem. Its box is ticked exactly
// when the byte holds the tick value; a clear writes the option's own clear value.
struct Option {
  const char* key;  // stable, for scripts and text forms
  const char* box;
  const char* caption;
  std::size_t offset;
  std::uint8_t tick_value;
  std::uint8_t clear_value;
};

// In the order the boxes stand, CheckBox1 on top.
constexpr Option kOptions[] = {
    {"custom-startup", "CheckBox1", "Custom Startup(/a/custwakeup.gif)", 35, 1, 0},
    {"custom-outer-lcd-text", "CheckBox2", "Custom Outer LCD Text", kCustomLcdTextOffset, 1, 2},
    {"phone-number-without-dashes", "CheckBox3", "Display phone number with no dashes", 128, 1, 0},
    {"splash-screen-blue-hellomoto", "CheckBox4",
     "Splash Screen(On = Blue hellomoto; Off = Original hellomoto", 448, 1, 0},
    {"lock-phone-on-startup", "CheckBox5", "Lock phone on startup", 42, 1, 0},
};

KindDescription Describe() {
  KindDescription kind;
  kind.name = "options";
  kind.listing = "options";
  kind.title = "Start-up options";
  kind.file_names = {"004a_0001.seem"};
  kind.capacity = kStartupOptionsCapacity;
  int order = 0;
  for (const Option& option : kOptions) {
    Field field;
    field.key = option.key;
    field.label = seemio::CodesToUtf8(option.caption);
    field.control = option.box;
    field.caption = field.label;
    field.screen_caption = field.label;
    field.offset = option.offset;
    field.type = FieldType::kSwitch;
    field.control_kind = ControlKind::kCheckBox;
    field.order = order++;
    field.on_value = option.tick_value;
    field.off_value = option.clear_value;
    field.codec = &OptionByteCodec();
    kind.fields.push_back(std::move(field));
  }
  return kind;
}

}  // namespace

BytePatch CustomLcdTextOn() {
  const std::optional<Field> field =
      StartupOptions().Find("custom-outer-lcd-text", StartupOptions().BufferOf({}));
  return {field->offset, field->on_value};
}

const Format& StartupOptions() {
  static const Format format(Describe());
  return format;
}

}  // namespace formats
