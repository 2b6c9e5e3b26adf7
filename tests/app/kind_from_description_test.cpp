// A kind made from a description alone, with no code of its own, goes through every path a
// kind of the program goes through: its window, seemtool's listing, the text form, the
// differences and the checks. A field added to a kind's description shows in all of them.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "cli/field_listing.h"
#include "formats/checks.h"
#include "formats/codecs.h"
#include "formats/document.h"
#include "formats/text_form.h"
#include "tests/support/gui_test.h"
#include "toolkit/binder.h"
#include "toolkit/field_form.h"

using testing_support::Find;

namespace {

using formats::ControlKind;
using formats::Field;
using formats::FieldType;

Field Button(const char* key, const char* control, const char* caption, std::size_t offset, int bit,
             ControlKind kind = ControlKind::kCheckBox, std::uint8_t on = 1) {
  Field field;
  field.key = key;
  field.label = caption;
  field.control = control;
  field.caption = caption;
  field.screen_caption = caption;
  field.offset = offset;
  field.bits = {bit};
  field.type = kind == ControlKind::kRadio ? FieldType::kChoice : FieldType::kSwitch;
  field.control_kind = kind;
  field.on_value = on;
  field.group = "Sound";
  field.order = bit;
  field.codec = &formats::BitsCodec();
  return field;
}

// A small radio's settings file: two check boxes, a radio pair and a level.
formats::KindDescription Radio() {
  formats::KindDescription kind;
  kind.name = "radio";
  kind.listing = "settings";
  kind.title = "Radio settings";
  kind.file_names = {"radio.bin"};
  kind.capacity = 16;
  kind.groups = {{"Sound", 0, 0}};
  kind.fields = {Button("beep", "CheckBox1", "Beep", 2, 0),
                 Button("vibrate", "CheckBox2", "Vibrate", 2, 3),
                 Button("band-low", "RadioButton1", "Low band", 4, 1, ControlKind::kRadio, 0),
                 Button("band-high", "RadioButton2", "High band", 4, 1, ControlKind::kRadio, 1)};
  Field volume;
  volume.key = "volume";
  volume.label = "Volume";
  volume.control = "TrackBar1";
  volume.caption = "Volume";
  volume.screen_caption = "Volume: ";
  volume.label_control = "Label1";
  volume.offset = 6;
  volume.type = FieldType::kNumber;
  volume.max = 5;
  volume.control_kind = ControlKind::kSlider;
  volume.order = 1;
  volume.codec = &formats::ByteNumberCodec();
  kind.fields.push_back(volume);
  return kind;
}

const std::vector<std::uint8_t> kFile = {0, 0, 0x09, 0, 0x02, 0, 3, 0};

}  // namespace

class KindFromDescriptionTest : public QObject {
  Q_OBJECT

 private slots:
  // The form made from the description shows the file; a click and a slider's move set the
  // document, which names the step by the field.
  void windowShowsAndSetsEveryField() {
    const formats::Format kind(Radio());
    formats::Document document(kind);
    document.Load(kFile);
    QWidget window;
    toolkit::Binder binder(document, &window);
    toolkit::BuildFieldForm(&window, kind.Description(), document.Fields(), binder);
    QVERIFY(Find<QCheckBox>(&window, "CheckBox1")->isChecked());
    QVERIFY(Find<QCheckBox>(&window, "CheckBox2")->isChecked());
    QVERIFY(Find<QRadioButton>(&window, "RadioButton2")->isChecked());
    QCOMPARE(Find<QSlider>(&window, "TrackBar1")->value(), 3);
    QCOMPARE(Find<QLineEdit>(&window, "Edit1")->text(), QStringLiteral("3"));

    Find<QCheckBox>(&window, "CheckBox2")->setChecked(false);
    QCOMPARE(document.Bytes()[2], 0x01);
    QCOMPARE(QString::fromStdString(document.UndoName()), QStringLiteral("Vibrate: on → off"));
    Find<QRadioButton>(&window, "RadioButton1")->setChecked(true);
    QCOMPARE(document.Bytes()[4], 0x00);
    Find<QSlider>(&window, "TrackBar1")->setValue(5);
    QCOMPARE(document.Bytes()[6], 5);
    QCOMPARE(Find<QLineEdit>(&window, "Edit1")->text(), QStringLiteral("5"));
    // Undo goes back step by step, and the controls follow.
    document.Undo();
    document.Undo();
    QVERIFY(Find<QRadioButton>(&window, "RadioButton2")->isChecked());
    QCOMPARE(Find<QSlider>(&window, "TrackBar1")->value(), 3);
  }

  // seemtool lists every field of the description, as text and as JSON with its key.
  void listingShowsEveryField() {
    const formats::Format kind(Radio());
    formats::Document document(kind);
    document.Load(kFile);
    QCOMPARE(QString::fromStdString(cli::FieldsText(document, "settings", false)),
             QStringLiteral("[x] CheckBox1  Beep  (byte 2, bit 0)\n"
                            "[x] CheckBox2  Vibrate  (byte 2, bit 3)\n"
                            "( ) RadioButton1  Low band  (byte 4, bit 1)\n"
                            "(*) RadioButton2  High band  (byte 4, bit 1)\n"
                            "1 Volume:  3  (offset 6)\n"));
    const std::string json = cli::FieldsText(document, "settings", true);
    QVERIFY(json.starts_with("{\"length\": 8, \"settings\": [{\"key\": \"beep\""));
    QVERIFY(json.find("{\"key\": \"volume\", \"row\": 1, \"offset\": 6, \"label\": \"Volume: \", "
                      "\"value\": 3}") != std::string::npos);
  }

  // The text form carries every field and gives the file back; the differences and the checks
  // speak of the fields by their labels and keys.
  void textFormDifferencesAndChecks() {
    const formats::Format kind(Radio());
    const std::string text = formats::ExportText(kind, kFile);
    for (const char* key : {"beep", "vibrate", "band-low", "band-high", "volume"}) {
      QVERIFY2(text.find(std::string("\"key\": \"") + key + "\"") != std::string::npos, key);
    }
    std::vector<std::uint8_t> changed = kFile;
    changed[2] = 0x08;  // Beep off
    changed[6] = 7;     // a level above the slider's end
    changed[7] = 0x80;  // a bit no field shows
    const std::vector<seemio::Change> rows = kind.Differences(kFile, changed);
    QCOMPARE(seemio::ChangeTexts(rows), (std::vector<std::string>{"Beep: on → off", "Volume: 3 → 7",
                                                                  "byte 0x07, bit 7: 0 → 1"}));
    const std::vector<formats::Finding> findings = formats::CheckFile(kind, changed, "radio.bin");
    QCOMPARE(findings.size(), std::size_t{1});
    QCOMPARE(findings[0].key, std::string("volume"));
    QCOMPARE(QString::fromStdString(findings[0].text),
             QStringLiteral("Volume is 7; the editor shows and sets 0 to 5"));
  }
};

FERROWYN_TEST_MAIN(KindFromDescriptionTest)
#include "kind_from_description_test.moc"
