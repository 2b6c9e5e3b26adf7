#include <initializer_list>
#include <string_view>

#include "formats/codecs.h"
#include "formats/kinds.h"
#include "seemio/codes.h"

namespace formats {
namespace {

enum class Shows {
  kPlain,     // checked exactly when the bit is 1
  kInverted,  // checked exactly when the bit is 0
  kRadio,     // selected exactly when the bit holds the button's value
};
constexpr Shows kInverted = Shows::kInverted;
constexpr Shows kRadio = Shows::kRadio;

// The bits a control writes, in the order written; the control shows the first.
class BitList {
 public:
  constexpr BitList(std::initializer_list<int> bits) {
    for (const int bit : bits) bits_[count_++] = bit;
  }
  constexpr const int* begin() const { return bits_; }
  constexpr const int* end() const { return bits_ + count_; }

 private:
  int bits_[3] = {};
  std::size_t count_ = 0;
};

// One control of the feature editor and the bits it stands for.
struct Row {
  const char* key;      // stable, for scripts and text forms
  const char* control;  // its object name
  const char* frame;    // the caption of the frame that holds it
  int top;              // controls stand top to bottom in their frame by this
  const char* caption;
  std::size_t byte;
  BitList bits;
  Shows shows = Shows::kPlain;
  int radio_value = 0;  // the bit value that selects a radio button
};

// clang-format off
constexpr Row kRows[] = {
    {"other-information", "CheckBox2", "Phone Status", 16, "Other Information", 0, {6}},
    {"other-information-s-w-version", "CheckBox3", "Phone Status", 32, "Other Information(S/W Version)", 0, {7}},
    {"other-information-prl-version", "CheckBox4", "Phone Status", 48, "Other Information(PRL Version)", 1, {0}},
    {"other-information-esn", "CheckBox10", "Phone Status", 64, "Other Information(ESN)", 11, {0}},
    {"other-information-pri-checksum", "CheckBox32", "Phone Status", 80, "Other Information(PRI Checksum)", 52, {6}},
    {"other-information-mp3-ready", "CheckBox46", "Phone Status", 96, "Other Information(MP3 Ready)", 69, {7}},
    {"active-line-multi-line-support", "CheckBox21", "Phone Status", 112, "Active Line(Multi-Line Support)", 31, {4}},
    {"autoupdate-time-menu-item", "CheckBox1", "Time and Date", 16, "Autoupdate Time(Menu Item)", 0, {0}},
    {"autoupdate-time", "CheckBox53", "Time and Date", 32, "Autoupdate Time", 85, {2}},
    {"quick-notes", "CheckBox5", "Message", 16, "Quick Notes", 3, {1}},
    {"drafts", "CheckBox6", "Message", 32, "Drafts", 3, {2}},
    {"outbox", "CheckBox7", "Message", 48, "Outbox", 3, {3}},
    {"inbox", "CheckBox8", "Message", 64, "Inbox", 3, {5}},
    {"e-mail-messages", "CheckBox49", "Message", 80, "E-Mail Messages", 74, {1}},
    {"talk-secure", "CheckBox9", "Security", 16, "Talk Secure", 9, {1}},
    {"lock-keypad", "CheckBox24", "Security", 32, "Lock Keypad", 41, {1}},
    {"restrict-calls", "CheckBox43", "Security", 48, "Restrict Calls", 63, {6}},
    {"continuous-backlight", "CheckBox11", "Initial Setup", 16, "Continuous Backlight", 10, {7}},
    {"auto-pin-dial", "CheckBox17", "Initial Setup", 32, "Auto PIN Dial", 27, {6}},
    {"preferred-card", "CheckBox18", "Initial Setup", 48, "Preferred Card", 28, {0}},
    {"animation", "CheckBox20", "Initial Setup", 64, "Animation", 30, {3}},
    {"backlight-color", "CheckBox30", "Initial Setup", 80, "Backlight(Color)", 51, {6}},
    {"status-light", "CheckBox33", "Initial Setup", 96, "Status Light", 55, {2}},
    {"bluetooth", "CheckBox12", "Connection", 16, "Bluetooth", 13, {7}},
    {"my-caller-id-all-calls", "CheckBox13", "In-Call Setup", 16, "My Caller ID(All Calls)", 20, {0}},
    {"call-guard", "CheckBox22", "In-Call Setup", 32, "Call Guard", 35, {5}},
    {"roaming-calls-ringtone", "CheckBox14", "Ring Styles", 16, "Roaming Calls Ringtone", 22, {6}},
    {"continental-alert", "CheckBox34", "Ring Styles", 32, "Continental alert", 56, {1}},
    {"classic-alert", "CheckBox35", "Ring Styles", 48, "Classic alert", 56, {2}},
    {"attention-alert", "CheckBox36", "Ring Styles", 64, "Attention alert", 56, {3}},
    {"vibe-dot-alert", "CheckBox37", "Ring Styles", 80, "Vibe Dot alert", 59, {2}},
    {"vibe-dash-alert", "CheckBox38", "Ring Styles", 96, "Vibe Dash alert", 59, {3}},
    {"vibe-dot-dot-alert", "CheckBox39", "Ring Styles", 112, "Vibe Dot Dot alert", 59, {4}},
    {"vibe-dot-dash-alert", "CheckBox40", "Ring Styles", 128, "Vibe Dot Dash alert", 59, {5}},
    {"vibe-pulse-alert", "CheckBox41", "Ring Styles", 144, "Vibe Pulse alert", 59, {6}},
    {"ring-lights", "CheckBox55", "Ring Styles", 160, "Ring Lights", 99, {2}},
    {"browser-setup", "CheckBox15", "WebAccess", 16, "Browser Setup", 24, {5}},
    {"browser-setup-confirmation", "CheckBox16", "WebAccess", 32, "Browser Setup Confirmation", 25, {3}},
    {"web-sessions-menu", "CheckBox27", "WebAccess", 48, "Web Sessions Menu", 47, {1}},
    {"motorola-startup-animation", "CheckBox19", "Miscellaneous", 16, "Motorola Startup Animation", 29, {3}},
    {"motorola-shutdown-animation", "CheckBox29", "Miscellaneous", 32, "Motorola Shutdown Animation", 49, {0}},
    {"hold-1-to-dial-voice-mail", "CheckBox23", "Miscellaneous", 48, "Hold 1 to dial voice mail", 36, {2}},
    {"test-mode", "CheckBox25", "Miscellaneous", 64, "Test Mode", 43, {0}},
    {"test", "CheckBox26", "Miscellaneous", 80, "Test", 43, {1}},
    {"display-roam-triangle-icon", "CheckBox31", "Miscellaneous", 96, "Display Roam Triangle Icon", 52, {3}},
    {"sms-delivery-reports", "CheckBox42", "Miscellaneous", 112, "SMS Delivery Reports", 61, {1}},
    {"sms-subject", "CheckBox58", "Miscellaneous", 128, "SMS Subject", 121, {6}},
    {"display-gprs-icon", "CheckBox44", "Miscellaneous", 144, "Display GPRS Icon", 64, {1}},
    {"engineering-menu", "CheckBox45", "Miscellaneous", 160, "Engineering Menu", 68, {4, 5, 7}},
    {"custom-shutdown-animation", "CheckBox47", "Miscellaneous", 176, "Custom Shutdown Animation", 70, {0}},
    {"no-service-if-no-network", "CheckBox50", "Miscellaneous", 192, "Display \"No Service\" if network not found", 74, {7}},
    {"alpha-tag-display-sim", "CheckBox51", "Miscellaneous", 208, "Alpha Tag Display(Off = Tower; On = SIM)", 75, {6}},
    {"provider-tag-remove", "CheckBox56", "Miscellaneous", 224, "Provider Tag(On = Remove; Off = Display)", 116, {4}},
    {"advanced-network-menu-off", "CheckBox52", "Miscellaneous", 240, "Advanced Network Menu Off", 84, {7}},
    {"gprs-active-text", "CheckBox57", "Miscellaneous", 256, "GPRS Active Text", 96, {0}},
    {"custom-color-schemes", "CheckBox59", "Miscellaneous", 272, "Custom Color Schemes", 83, {6}},
    {"emergency-only-if-no-valid-network", "CheckBox60", "Miscellaneous", 288, "Display \"Emergency Only\" if no valid network", 74, {6}},
    {"foreign-carrier-name-from-sim", "CheckBox61", "Miscellaneous", 304, "Display Foreign Carrier name from SIM under provider name", 65, {2}, kInverted},
    {"home-screen-banner", "CheckBox28", "Personalize", 16, "Home Screen Banner", 48, {6}},
    {"banner-graphic", "CheckBox48", "Personalize", 32, "Banner Graphic", 74, {0}},
    {"sms-storage-phone", "RadioButton1", "SMS Storage", 16, "Phone", 64, {6}, kRadio, 0},
    {"sms-storage-sim-card", "RadioButton2", "SMS Storage", 32, "SIM Card", 64, {6}, kRadio, 1},
    {"activate-menu-key-for-server-info", "CheckBox54", "MMS Message Setup", 16, "Activate Menu Key for Server Info", 95, {1}},

};

// The thirteen frames, in the order of their object names (GroupBox1 on): column from the
// left, then place in it from the top.
const FieldGroup kFrames[] = {
    {"Phone Status", 0, 0},
    {"Time and Date", 1, 0},
    {"Message", 0, 1},
    {"Security", 1, 1},
    {"Initial Setup", 2, 0},
    {"Connection", 1, 2},
    {"In-Call Setup", 1, 3},
    {"Ring Styles", 0, 2},
    {"WebAccess", 1, 4},
    {"Miscellaneous", 2, 2},
    {"Personalize", 1, 6},
    {"SMS Storage", 1, 5},
    {"MMS Message Setup", 2, 1},
};
// clang-format on

Field FieldOf(const Row& row) {
  Field field;
  field.key = row.key;
  field.label = seemio::CodesToUtf8(row.caption);
  field.control = row.control;
  field.caption = field.label;
  field.screen_caption = field.label;
  field.offset = row.byte;
  field.bits.assign(row.bits.begin(), row.bits.end());
  field.type = row.shows == Shows::kRadio ? FieldType::kChoice : FieldType::kSwitch;
  field.control_kind = row.shows == Shows::kRadio ? ControlKind::kRadio : ControlKind::kCheckBox;
  field.group = row.frame;
  field.order = row.top;
  field.on_value = static_cast<std::uint8_t>(row.shows == Shows::kRadio      ? row.radio_value
                                             : row.shows == Shows::kInverted ? 0
                                                                             : 1);
  field.codec = &BitsCodec();
  return field;
}

KindDescription Describe() {
  KindDescription kind;
  kind.name = "features";
  kind.listing = "features";
  kind.title = "Feature bits";
  kind.file_names = {"0032_0001.seem"};
  kind.capacity = kFeatureCapacity;
  kind.groups.assign(std::begin(kFrames), std::end(kFrames));
  for (const Row& row : kRows) kind.fields.push_back(FieldOf(row));
  return kind;
}

}  // namespace

const Format& FeatureBits() {
  static const Format format(Describe());
  return format;
}

}  // namespace formats
