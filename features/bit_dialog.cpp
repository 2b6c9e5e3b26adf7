/*
 * Lets the user look up one byte of the feature editor's buffer by hexadecimal offset and switch
 * its eight bits. A Seek that succeeds stores the offset and enables the boxes; from then on a
 * toggle writes straight into the editor's buffer and is reported through BitChanged. FormShow,
 * Seek and the on_restored callback set the boxes from code, and each holds refreshing_ true
 * meanwhile so that BitClicked ignores the toggles this causes.
 */
#include "features/bit_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "features/feature_buffer.h"
#include "features/feature_editor.h"
#include "features/hex_offset.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/error_report_text.h"
#include "toolkit/latin1.h"

namespace features {
namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

}  // namespace

BitSettingDialog::BitSettingDialog(FeatureEditor& editor)
    : Window(QStringLiteral("Form6"), QStringLiteral("Modify bit setting")), editor_(editor) {
  SetOuterSize(212, 241);
  SetTitleButtons(toolkit::TitleButtons::CloseOnly);
  SetPlacement(toolkit::Placement::AtScreenPosition, QPoint(560, 132));

  // Undo and redo in the feature editor put back bits this dialog may show.
  editor_.on_restored = [this] {
    // Seek enables the boxes together and FormShow disables them together, so the first one tells
    // whether seek_offset_ was chosen since the window was shown.
    if (!isVisible() || !bit_boxes_[0]->isEnabled()) return;
    const QScopedValueRollback<bool> refreshing(refreshing_, true);
    for (int bit = 0; bit < 8; ++bit) {
      bit_boxes_[bit]->setChecked(editor_.Buffer().GetBit(seek_offset_, bit));
    }
  };
}

void BitSettingDialog::BuildContent() {
  QWidget* client = Client();
  auto* layout = new QVBoxLayout(client);

  auto* label = new QLabel(QStringLiteral("Offset(Hex):"), client);
  label->setObjectName(QStringLiteral("Label1"));
  edit1_ = new QLineEdit(client);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  edit1_->setMaxLength(4);
  edit1_->setValidator(new toolkit::Latin1Validator(edit1_));
  edit1_->setAccessibleName(QStringLiteral("Offset(Hex)"));
  label->setBuddy(edit1_);
  QPushButton* seek = MakeButton(client, "Button1", QStringLiteral("Seek"));
  seek->setDefault(true);
  seek->setAutoDefault(true);
  connect(seek, &QPushButton::clicked, this, toolkit::Guarded([this] { Seek(); }));
  // Outside a dialog box the default button does not hear Return typed in a field.
  connect(edit1_, &QLineEdit::returnPressed, this, toolkit::Guarded([this] { Seek(); }));

  auto* offset_row = new QHBoxLayout;
  offset_row->addWidget(label);
  offset_row->addWidget(edit1_, 1);
  offset_row->addWidget(seek);
  layout->addLayout(offset_row);

  for (int bit = 0; bit < 8; ++bit) {
    auto* box = new QCheckBox(QStringLiteral("Bit %1").arg(bit), client);
    box->setObjectName(QStringLiteral("CheckBox%1").arg(bit + 1));
    // Disabled until a Seek succeeds: seek_offset_ starts at 0, so an earlier click would change
    // byte 0.
    box->setEnabled(false);
    // toggled also fires when setChecked changes a box from code, which is why BitClicked has to
    // test refreshing_.
    connect(box, &QCheckBox::toggled, this,
            toolkit::Guarded([this, bit](bool checked) { BitClicked(bit, checked); }));
    layout->addWidget(box);
    bit_boxes_[bit] = box;
  }
  layout->addStretch(1);

  QPushButton* okay = MakeButton(client, "Button2", QStringLiteral("Okay"));
  connect(okay, &QPushButton::clicked, this, toolkit::Guarded([this] { close(); }));
  layout->addWidget(okay, 0, Qt::AlignHCenter);
}

// Each showing starts without a chosen byte. Without refreshing_, unticking the boxes would clear
// those bits at the offset sought last.
void BitSettingDialog::FormShow() {
  const QScopedValueRollback<bool> refreshing(refreshing_, true);
  for (QCheckBox* box : bit_boxes_) {
    box->setEnabled(false);
    box->setChecked(false);
  }
  edit1_->clear();
}

void BitSettingDialog::Seek() {
  const QString text = edit1_->text();
  // An empty field leaves the boxes and the offset sought before as they are.
  if (text.isEmpty()) return;
  const std::int32_t offset = ParseHexOffset(toolkit::ToCodes(text));
  // kCapacity is 1024, hex 400: 3FF passes and 400 is refused.
  if (offset >= FeatureBuffer::kCapacity) {
    // The field admits offsets up to FFFF; the buffer ends at 3FF.
    toolkit::CurrentDialogs().ShowMessage(
        QString::fromUtf8(toolkit::kApplicationTitle),
        QStringLiteral("Offset %1 lies beyond the 1024-byte buffer, which holds offsets 0 to 3FF.")
            .arg(QString::number(offset, 16).toUpper()),
        toolkit::MessageIcon::Warning);
    return;
  }
  const FeatureBuffer& buffer = editor_.Buffer();
  // With a file open its length is the tighter limit: in a 512-byte file 1FF passes and 200 is
  // refused. With no file only the capacity counts.
  if (editor_.HasFile() && offset >= static_cast<std::int32_t>(buffer.Length())) {
    // A change there would never reach the saved file, which holds Length bytes.
    toolkit::CurrentDialogs().ShowMessage(
        QString::fromUtf8(toolkit::kApplicationTitle),
        QStringLiteral("Offset %1 lies beyond the end of this %2-byte file.")
            .arg(QString::number(offset, 16).toUpper())
            .arg(buffer.Length()),
        toolkit::MessageIcon::Warning);
    return;
  }
  // Stored only after both checks, so after a refused offset the boxes still belong to the byte
  // they show.
  seek_offset_ = offset;
  // Going from a byte 0x01 to a byte 0x80 toggles boxes 0 and 7; unguarded, each would be reported
  // to the editor as a change, though the buffer already holds that value.
  const QScopedValueRollback<bool> refreshing(refreshing_, true);
  for (int bit = 0; bit < 8; ++bit) {
    bit_boxes_[bit]->setEnabled(true);
    bit_boxes_[bit]->setChecked(buffer.GetBit(seek_offset_, bit));
  }
}

void BitSettingDialog::BitClicked(int bit, bool checked) {
  if (refreshing_) return;
  // Written before BitChanged, so the buffer already holds the new bit when the editor records the
  // step.
  editor_.Buffer().PutBit(seek_offset_, bit, checked);
  // One step in the feature editor's history, whose buffer it changed; it shows the bit anew.
  editor_.BitChanged(seek_offset_, bit);
}

}  // namespace features
