#include "editors/bit_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "editors/feature_editor.h"
#include "formats/format.h"
#include "formats/hex_offset.h"
#include "formats/kinds.h"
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
  SetRole(toolkit::WindowRole::Dialog);
  SetPlacement(toolkit::Placement::AtScreenPosition, QPoint(560, 132));

  // A click in the editor, a file read, undo or redo may change the byte shown here.
  observer_ = editor_.File().Doc().Observe(
      toolkit::Guarded([this](const formats::Document::Notice&) { ShowByte(); }));
}

BitSettingDialog::~BitSettingDialog() { editor_.File().Doc().StopObserving(observer_); }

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
    box->setEnabled(false);
    connect(box, &QCheckBox::toggled, this,
            toolkit::Guarded([this, bit](bool checked) { BitClicked(bit, checked); }));
    layout->addWidget(box);
    bit_boxes_[bit] = box;
  }
  layout->addStretch(1);

  // "Okay" accepts what the boxes show, in a button box in the platform's order.
  auto* buttons = new QDialogButtonBox(client);
  buttons->setObjectName(QStringLiteral("Buttons"));
  QPushButton* okay = MakeButton(client, "Button2", QStringLiteral("Okay"));
  buttons->addButton(okay, QDialogButtonBox::AcceptRole);
  connect(buttons, &QDialogButtonBox::accepted, this, toolkit::Guarded([this] { close(); }));
  layout->addWidget(buttons);
}

void BitSettingDialog::FormShow() {
  const QScopedValueRollback<bool> refreshing(refreshing_, true);
  seek_offset_.reset();
  for (QCheckBox* box : bit_boxes_) {
    box->setEnabled(false);
    box->setChecked(false);
    box->setToolTip(QString());
  }
  edit1_->clear();
}

void BitSettingDialog::Seek() {
  const QString text = edit1_->text();
  if (text.isEmpty()) return;
  const std::int32_t offset = ParseHexOffset(toolkit::CodesFromShown(text));
  const formats::Document& document = editor_.Document();
  // The field admits offsets up to FFFF; the buffer ends at 3FF.
  if (const std::string refusal = formats::ByteOutsideBuffer(document.Buffer().Capacity(),
                                                             static_cast<std::size_t>(offset));
      !refusal.empty()) {
    toolkit::CurrentDialogs().ShowMessage(
        QString::fromUtf8(toolkit::kApplicationTitle),
        QStringLiteral("Offset %1 %2.")
            .arg(QString::number(offset, 16).toUpper(), QString::fromStdString(refusal)),
        toolkit::MessageIcon::Warning);
    return;
  }
  if (editor_.HasFile() && static_cast<std::size_t>(offset) >= document.Length()) {
    // A change there would never reach the saved file, which holds Length bytes.
    toolkit::CurrentDialogs().ShowMessage(
        QString::fromUtf8(toolkit::kApplicationTitle),
        QStringLiteral("Offset %1 lies %2.")
            .arg(QString::number(offset, 16).toUpper(),
                 QString::fromStdString(formats::BeyondEndOfFile(document.Length()))),
        toolkit::MessageIcon::Warning);
    return;
  }
  seek_offset_ = offset;
  ShowByte();
}

void BitSettingDialog::ShowByte() {
  if (!seek_offset_ || !IsBuilt()) return;
  const formats::Document& document = editor_.Document();
  const auto offset = static_cast<std::size_t>(*seek_offset_);
  // A file read since the Seek may end before the byte: its bits cannot be saved there.
  const bool inside = !editor_.HasFile() || offset < document.Length();
  const QString why =
      inside ? QString() : QString::fromStdString(formats::BeyondEndOfFile(document.Length()));
  const QScopedValueRollback<bool> refreshing(refreshing_, true);
  for (int bit = 0; bit < 8; ++bit) {
    bit_boxes_[bit]->setEnabled(inside);
    bit_boxes_[bit]->setToolTip(why);
    bit_boxes_[bit]->setChecked(document.Bit(offset, bit));
  }
}

void BitSettingDialog::BitClicked(int bit, bool checked) {
  if (refreshing_ || !seek_offset_) return;
  // One step in the feature editor's history; its controls show the bit at once.
  editor_.SetBit(static_cast<std::size_t>(*seek_offset_), bit, checked);
}

}  // namespace features
