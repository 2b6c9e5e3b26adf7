#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/document.h"
#include "formats/format.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QSlider;
class QWidget;

namespace toolkit {

class ColourBox;

// Ties controls to the fields of one document, both ways. Whatever way a control's value
// changes (typed, clicked, dragged, set by an accessibility tool or by code), its field is
// set on the document, as one step of its history; whatever way the document changes (a
// control, the bit dialog, a patch, undo, a file read), every bound control shows it. A
// control never changes itself and then the bytes.
class Binder : public QObject {
  Q_OBJECT

 public:
  Binder(formats::Document& document, QObject* parent);
  ~Binder() override;

  formats::Document& Document() const { return *document_; }

  // A check box (on or off) or a radio button (selected; its partner clears it).
  void Bind(QAbstractButton* button, const formats::Field& field);
  // A slider over a level; `level`, where given, shows the level as stored beside it (a level
  // above the slider's end included). Dragging is one step.
  void Bind(QSlider* slider, const formats::Field& field, QLineEdit* level = nullptr);
  // A line edit of a text, control codes shown as stand-ins. Typing in it is one step until
  // another field is changed.
  void Bind(QLineEdit* edit, const formats::Field& field);
  // A line edit of a number typed as text: `parse` gives the number of a text, or none for
  // one the field cannot take yet, which stays in the field (PendingText names it).
  using NumberParser = std::function<std::optional<std::int64_t>(const QString& text)>;
  void Bind(QLineEdit* edit, const formats::Field& field, NumberParser parse);
  // A colour box.
  void Bind(ColourBox* box, const formats::Field& field);
  // A combo box of a list's labelled values; a value the file holds that no label names is
  // shown as its number, as an item of its own while the file holds it.
  void Bind(QComboBox* combo, const formats::Field& field);

  // Sets a field from a control of the window's own (a tree label): the document's refusal,
  // or empty. `merge` as Document::Set takes it.
  std::string Set(const formats::Field& field, const formats::Value& value, int merge = 0);

  // Shows the document in every bound control.
  void ShowAll();
  // The control bound to the field of `key`, or null.
  QWidget* ControlOf(std::string_view key) const;
  // Every bound control and the key of its field.
  std::vector<std::pair<QWidget*, std::string>> Controls() const;
  // A text typed into a number field that the field cannot take, with the field; none when
  // every field holds what its control shows.
  std::optional<std::pair<QString, formats::Field>> PendingText() const;

  // A control that held a text its field cannot take holds one it can, or the other way
  // round.
 signals:
  void PendingChanged();

 public:
  // Called when the document refuses a value a control gave (a byte past the end of the
  // file), with the field and the reason; the control then shows the document again.
  std::function<void(const formats::Field&, const std::string&)> on_refused;

 private:
  struct Binding;
  void Add(QWidget* control, const formats::Field& field, std::function<void()> show);
  void Changed(std::size_t index, const formats::Value& value, int merge);
  void ShowOne(std::size_t index);

  formats::Document* document_;
  int observer_ = 0;
  std::vector<Binding> bindings_;
  bool showing_ = false;
};

}  // namespace toolkit
