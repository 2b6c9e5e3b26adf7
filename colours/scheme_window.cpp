#include "colours/scheme_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <vector>

#include "colours/colour_box.h"
#include "colours/integer_text.h"
#include "colours/scheme_entries.h"
#include "toolkit/error_report.h"
#include "toolkit/latin1.h"

namespace colours {
namespace {

const QString kFileName = QStringLiteral("spcolor.sch");

struct Column {
  int label_x;
  int edit_x;
  int box_x;
  int first_entry;
};

constexpr Column kColumns[] = {{8, 208, 232, 1}, {328, 520, 544, 17}, {640, 896, 920, 33}};
constexpr int kFirstRowY = 56;
constexpr int kRowPitch = 24;
constexpr int kLabelDrop = 8;

// The rows were laid out for a narrow 8-point font. A caption or number wider than its room
// is drawn condensed rather than cut off or run under the next control.
void Condense(QWidget* widget, const QString& text, int room) {
  QFont font = widget->font();
  for (int stretch = 95; stretch >= 60; stretch -= 5) {
    if (QFontMetrics(font).horizontalAdvance(text) <= room) break;
    font.setStretch(stretch);
  }
  widget->setFont(font);
}

// The width a line edit gives its text: inside its frame, less its fixed side margins of two
// pixels and the cursor.
int TextRoom(const QLineEdit* edit) {
  const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
  return edit->width() - 2 * frame - 2 * 2 - 1;
}

const Column& ColumnOf(int entry) {
  const Column* column = &kColumns[0];
  for (const Column& c : kColumns) {
    if (entry >= c.first_entry) column = &c;
  }
  return *column;
}

}  // namespace

ColourSchemeEditor::ColourSchemeEditor(const toolkit::WindowLinks& links)
    : EditorWindow(QStringLiteral("Form10"), QStringLiteral("Color Scheme Editor(spcolor.sch)"),
                   kFileName) {
  SetOuterSize(1029, 526);
  SetTitleButtons(toolkit::TitleButtons::MinimiseClose);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);

  QFont form_font = font();
  form_font.setPointSize(8);
  setFont(form_font);

  QWidget* client = Client();
  auto* label1 = new QLabel(QStringLiteral("Style Name: "), client);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->move(8, 24);
  Condense(label1, label1->text().trimmed(), 72 - 8 - 2);
  label1->adjustSize();
  edit1_ = new QLineEdit(client);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  edit1_->setGeometry(72, 16, 121, 21);
  // Limits what is typed only: a longer name read from a file is shown whole, and refused
  // when saved.
  edit1_->setValidator(new toolkit::Latin1Validator(edit1_, kMaxStyleNameLength));

  button1_ = new QPushButton(QStringLiteral("Create"), client);
  button1_->setObjectName(QStringLiteral("Button1"));
  button1_->move(208, 16);
  button1_->setVisible(false);
  connect(button1_, &QPushButton::clicked, this, toolkit::Guarded([this] { SaveFile(); }));

  for (std::size_t e = 0; e < kEntryCount; ++e) {
    const SchemeEntry& entry = kSchemeEntries[e];
    const Column& column = ColumnOf(entry.number);
    const int y = kFirstRowY + kRowPitch * (entry.number - column.first_entry);
    Row& row = rows_[e];
    row.label = new QLabel(QString::fromUtf8(entry.caption), client);
    row.label->setObjectName(QString::fromUtf8(entry.label));
    row.label->move(column.label_x, y + kLabelDrop);
    Condense(row.label, row.label->text().trimmed(), column.edit_x - column.label_x - 4);
    row.label->adjustSize();
    row.extra = new QLineEdit(QStringLiteral("0"), client);
    row.extra->setObjectName(QString::fromUtf8(entry.extra_field));
    row.extra->setGeometry(column.edit_x, y, 25, 21);
    Condense(row.extra, QStringLiteral("255"), TextRoom(row.extra));
    row.colour = new ColourBox(client);
    row.colour->setObjectName(QString::fromUtf8(entry.colour_box));
    row.colour->setGeometry(column.box_x, y, 89, 22);
  }

  // Save clicks the hidden Create button, which saves.
  AddFileMenu(QStringLiteral("&File"),
              {{"Newcolorscheme1", QStringLiteral("New color scheme"), FileCommand::Own,
                [this] { NewScheme(); }},
               {"Opencolorscheme1", QStringLiteral("Open color scheme"), FileCommand::Open},
               {"Savecolorscheme1", QStringLiteral("Save color scheme"), FileCommand::Own,
                [this] { button1_->click(); }}});
  // The image is a valid new scheme from the start, so it can be saved before any file.
  EnableSaveBeforeFile();
  // "About" is a command on the menu bar itself, not a menu.
  AddAboutCommand(links);
}

// Unlike the other editors, showing this window asks for no file.
void ColourSchemeEditor::FormShow() { ClearControls(); }

void ColourSchemeEditor::NewScheme() {
  ClearControls();
  new_scheme_mode_ = true;
}

QString ColourSchemeEditor::LimitText() const {
  return QStringLiteral("a colour scheme is %1 bytes").arg(kSchemeSize);
}

// Open leaves "new" mode once a file is chosen, even when the read then fails.
void ColourSchemeEditor::PathChosen(const QString& /*path*/) { new_scheme_mode_ = false; }

void ColourSchemeEditor::TakeFile(const QString& /*path*/, std::span<const std::uint8_t> bytes) {
  // A shorter file replaces only its own length; the rest of the image stays.
  std::copy(bytes.begin(), bytes.end(), scheme_image_.begin());
}

std::vector<std::uint8_t> ColourSchemeEditor::BytesToSave() {
  const SchemeImage base = new_scheme_mode_ ? NewSchemeImage() : scheme_image_;
  ColorScheme scheme;
  scheme.StyleName = toolkit::ToCodes(edit1_->text());
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    ColorEntry& entry = scheme.Entries[e];
    const QColor colour = rows_[e].colour->Selected();
    SetRgb(entry, colour.red(), colour.green(), colour.blue());
    // Only the low 8 bits are kept: -1 gives 255, 256 gives 0.
    entry.Extra = static_cast<std::uint8_t>(IntegerFromText(rows_[e].extra->text().toStdString()));
  }
  const SchemeImage image = EncodeColorScheme(scheme, base);
  return {image.begin(), image.end()};
}

void ColourSchemeEditor::ClearControls() {
  edit1_->clear();
  for (Row& row : rows_) row.extra->setText(QStringLiteral("0"));
  for (Row& row : rows_) row.colour->SetSelected(Qt::black);
}

void ColourSchemeEditor::ShowFile() {
  const ColorScheme scheme = DecodeColorScheme(scheme_image_);
  edit1_->setText(toolkit::FromCodes(scheme.StyleName));
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    const ColorEntry& entry = scheme.Entries[e];
    rows_[e].colour->SetSelected(QColor(entry.Red, entry.Green, entry.Blue));
    rows_[e].extra->setText(QString::number(entry.Extra));
  }
}

}  // namespace colours
