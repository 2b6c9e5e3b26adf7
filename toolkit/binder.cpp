#include "toolkit/binder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSlider>

#include <algorithm>
#include <utility>
#include <variant>

#include "formats/codecs.h"
#include "formats/scheme_fields.h"
#include "render/stand_ins.h"
#include "toolkit/colour_box.h"
#include "toolkit/error_report.h"
#include "toolkit/stand_in_delegate.h"

namespace toolkit {
namespace {

// Typing in one field is one step of the history until another field changes; a slider
// dragged is one step. Each binding merges under its own key.
constexpr int kTypingMerge = 10000;
constexpr int kDragMerge = 20000;

QString Text(const formats::Value& value) {
  return QString::fromStdString(std::get<std::string>(value));
}

}  // namespace

struct Binder::Binding {
  QWidget* control;
  formats::Field field;
  std::function<void()> show;
  // A text typed that its field cannot take yet, kept in the control.
  bool pending = false;
};

Binder::Binder(formats::Document& document, QObject* parent)
    : QObject(parent), document_(&document) {
  observer_ = document.Observe([this](const formats::Document::Notice& notice) {
    // A user's change of one field leaves a text typed into another that its field cannot
    // take yet; anything else shows the document in every control.
    const bool one_field = notice.event == formats::Document::Event::kEdited && notice.field;
    bool cleared = false;
    if (!one_field) {
      for (Binding& binding : bindings_) cleared |= std::exchange(binding.pending, false);
    }
    ShowAll();
    if (cleared) emit PendingChanged();
  });
}

Binder::~Binder() { document_->StopObserving(observer_); }

void Binder::Add(QWidget* control, const formats::Field& field, std::function<void()> show) {
  bindings_.push_back({control, field, std::move(show)});
  ShowOne(bindings_.size() - 1);
}

void Binder::Changed(std::size_t index, const formats::Value& value, int merge) {
  if (showing_) return;
  Binding& binding = bindings_[index];
  if (std::exchange(binding.pending, false)) emit PendingChanged();
  const formats::Field field = binding.field;
  if (const std::string refusal = document_->Set(field, value, merge); !refusal.empty()) {
    // The control goes back to what the document holds, and the window says why.
    ShowOne(index);
    if (on_refused) on_refused(field, refusal);
  }
}

std::string Binder::Set(const formats::Field& field, const formats::Value& value, int merge) {
  return document_->Set(field, value, merge);
}

void Binder::Bind(QAbstractButton* button, const formats::Field& field) {
  const std::size_t index = bindings_.size();
  const bool radio = field.control_kind == formats::ControlKind::kRadio;
  connect(button, &QAbstractButton::toggled, this, Guarded([this, index, radio](bool checked) {
            // A radio button that loses its selection writes nothing: its partner does.
            if (radio && !checked) return;
            Changed(index, checked, 0);
          }));
  Add(button, field, [this, button, index, radio] {
    const bool on = std::get<bool>(document_->Get(bindings_[index].field));
    // A selected radio button is cleared by selecting its partner, never from code.
    if (radio && !on) return;
    button->setChecked(on);
  });
}

void Binder::Bind(QSlider* slider, const formats::Field& field, QLineEdit* level) {
  const std::size_t index = bindings_.size();
  connect(slider, &QSlider::valueChanged, this, Guarded([this, index, slider](int position) {
            Changed(index, std::int64_t{position},
                    slider->isSliderDown() ? kDragMerge + static_cast<int>(index) : 0);
          }));
  Add(slider, field, [this, slider, level, index] {
    const auto stored = std::get<std::int64_t>(document_->Get(bindings_[index].field));
    // Shown, a level above the slider's end stays in the file until the user moves it.
    slider->setValue(static_cast<int>(std::min<std::int64_t>(stored, slider->maximum())));
    if (level) level->setText(QString::number(stored));
  });
}

void Binder::Bind(QLineEdit* edit, const formats::Field& field) {
  const std::size_t index = bindings_.size();
  // A text field shows stand-ins, read-only or not.
  MarkStandIns(edit);
  // textChanged, not textEdited: a text set by an accessibility tool, a paste or any other way
  // than typing is the document's too.
  connect(edit, &QLineEdit::textChanged, this, Guarded([this, index](const QString& text) {
            Changed(index, TextFromShown(text).toStdString(),
                    kTypingMerge + static_cast<int>(index));
          }));
  Add(edit, field, [this, edit, index] {
    const QString value = Text(document_->Get(bindings_[index].field));
    // The text as typed stays, cursor and all, while it is what the document holds.
    if (TextFromShown(edit->text()) != value) edit->setText(ShownText(value, edit->font()));
  });
}

void Binder::Bind(QLineEdit* edit, const formats::Field& field, NumberParser parse) {
  const std::size_t index = bindings_.size();
  connect(edit, &QLineEdit::textChanged, this, Guarded([this, index, parse](const QString& text) {
            if (showing_) return;
            if (const std::optional<std::int64_t> number = parse(text)) {
              Changed(index, *number, kTypingMerge + static_cast<int>(index));
            } else {
              // Not a number yet: it stays in the field, and the window counts it as a change.
              bindings_[index].pending = true;
              emit PendingChanged();
            }
          }));
  Add(edit, field, [this, edit, index, parse] {
    Binding& binding = bindings_[index];
    if (binding.pending) return;
    const auto number = std::get<std::int64_t>(document_->Get(binding.field));
    // "300" typed stands for 44, the byte it writes: it stays as typed.
    if (parse(edit->text()) != number) edit->setText(QString::number(number));
  });
}

void Binder::Bind(ColourBox* box, const formats::Field& field) {
  const std::size_t index = bindings_.size();
  connect(box, &ColourBox::ColourChosen, this, Guarded([this, index, box] {
            const QColor colour = box->Selected();
            Changed(index,
                    formats::ColourName(static_cast<std::uint8_t>(colour.red()),
                                        static_cast<std::uint8_t>(colour.green()),
                                        static_cast<std::uint8_t>(colour.blue())),
                    0);
          }));
  Add(box, field, [this, box, index] {
    const std::optional<colours::ColorEntry> entry =
        formats::ColourNamed(std::get<std::string>(document_->Get(bindings_[index].field)));
    // A box showing the colour already keeps its list as the user left it.
    const QColor colour = entry ? QColor(entry->Red, entry->Green, entry->Blue) : QColor();
    if (entry && box->Selected() != colour) box->SetSelected(colour);
  });
}

void Binder::Bind(QComboBox* combo, const formats::Field& field) {
  const std::size_t index = bindings_.size();
  for (const auto& [number, label] : field.choices) {
    combo->addItem(QString::fromStdString(label), int{number});
  }
  // activated, not currentIndexChanged: only the user's choice sets the field.
  connect(combo, &QComboBox::activated, this, Guarded([this, index, combo](int item) {
            const int number = combo->itemData(item).toInt();
            const formats::Field& field = bindings_[index].field;
            if (const std::string* label =
                    formats::ChoiceLabel(field, static_cast<std::uint8_t>(number))) {
              return Changed(index, *label, 0);
            }
            Changed(index, std::int64_t{number}, 0);
          }));
  Add(combo, field, [this, combo, index] {
    const formats::Field& field = bindings_[index].field;
    const formats::Value value = document_->Get(field);
    int number = -1;
    if (const std::int64_t* unlabelled = std::get_if<std::int64_t>(&value)) {
      number = static_cast<int>(*unlabelled);
    } else if (const auto byte = formats::ChoiceByte(field, std::get<std::string>(value))) {
      number = *byte;
    }
    // Only the file's own unlabelled value stands beside the labels.
    for (int item = combo->count() - 1; item >= static_cast<int>(field.choices.size()); --item) {
      if (combo->itemData(item).toInt() != number) combo->removeItem(item);
    }
    int at = combo->findData(number);
    if (at < 0) {
      combo->addItem(QString::number(number), number);
      at = combo->count() - 1;
    }
    combo->setCurrentIndex(at);
  });
}

void Binder::ShowOne(std::size_t index) {
  // Before any file the controls show nothing read, and every one is open.
  if (!document_->HasBaseline()) return;
  const QScopedValueRollback<bool> showing(showing_, true);
  Binding& binding = bindings_[index];
  binding.show();
  // A control whose byte lies past the end of the file read cannot change it; its tooltip
  // says why.
  const std::size_t length = document_->Length();
  const bool inside = binding.field.offset < length;
  binding.control->setEnabled(inside);
  binding.control->setToolTip(inside ? QString()
                                     : QString::fromStdString(formats::BeyondEndOfFile(length)));
}

void Binder::ShowAll() {
  for (std::size_t index = 0; index < bindings_.size(); ++index) ShowOne(index);
}

QWidget* Binder::ControlOf(std::string_view key) const {
  for (const Binding& binding : bindings_) {
    if (binding.field.key == key) return binding.control;
  }
  return nullptr;
}

std::vector<std::pair<QWidget*, std::string>> Binder::Controls() const {
  std::vector<std::pair<QWidget*, std::string>> controls;
  for (const Binding& binding : bindings_)
    controls.emplace_back(binding.control, binding.field.key);
  return controls;
}

std::optional<std::pair<QString, formats::Field>> Binder::PendingText() const {
  for (const Binding& binding : bindings_) {
    if (binding.pending) {
      return std::pair(static_cast<QLineEdit*>(binding.control)->text(), binding.field);
    }
  }
  return std::nullopt;
}

}  // namespace toolkit
