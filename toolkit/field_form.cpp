#include "toolkit/field_form.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "render/stand_ins.h"
#include "toolkit/binder.h"
#include "toolkit/latin1.h"
#include "toolkit/window.h"

namespace toolkit {
namespace {

using formats::ControlKind;

// The frames of a form in columns: the kind's own columns where the screen has the height for
// them; on a screen too low, the tallest column split in two, and again, as far as the screen's
// width allows, so that the window shows every frame whole instead of scrolling.
class FrameColumns : public QObject {
 public:
  using Columns = std::vector<std::vector<QGroupBox*>>;

  FrameColumns(QWidget* form, QHBoxLayout* row, Columns columns)
      : QObject(form), form_(form), row_(row), own_(std::move(columns)), shown_(own_) {
    LayOut();
  }

  // Arranges the frames for a client area of `room`; true when they moved.
  bool Fit(QSize room) {
    // What the form holds besides the columns: its margins, the rows below them.
    const QSize form = form_->layout() ? form_->layout()->sizeHint() : form_->sizeHint();
    const QSize around = form - SizeOf(shown_);
    Columns columns = own_;
    while (SizeOf(columns).height() + around.height() > room.height()) {
      Columns lower = Split(columns);
      if (lower.size() == columns.size() || SizeOf(lower).width() + around.width() > room.width()) {
        break;
      }
      columns = std::move(lower);
    }
    if (columns == shown_) return false;
    shown_ = std::move(columns);
    LayOut();
    return true;
  }

 private:
  int Spacing() const { return std::max(0, row_->spacing()); }

  int HeightOf(const std::vector<QGroupBox*>& column) const {
    int height = 0;
    for (const QGroupBox* box : column) height += box->sizeHint().height();
    return height + Spacing() * (static_cast<int>(column.size()) - 1);
  }

  QSize SizeOf(const Columns& columns) const {
    QSize size(0, 0);
    for (const std::vector<QGroupBox*>& column : columns) {
      int wide = 0;
      for (const QGroupBox* box : column) {
        wide = std::max(wide, box->sizeHint().expandedTo(box->minimumSizeHint()).width());
      }
      size.rwidth() += wide;
      size.setHeight(std::max(size.height(), HeightOf(column)));
    }
    size.rwidth() += Spacing() * std::max(0, static_cast<int>(columns.size()) - 1);
    return size;
  }

  // The tallest column that holds two frames or more, split where its two parts are most even;
  // the lower part stands in a new column right of it.
  Columns Split(const Columns& columns) const {
    std::size_t tallest = columns.size();
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (columns[c].size() < 2) continue;
      if (tallest == columns.size() || HeightOf(columns[c]) > HeightOf(columns[tallest])) {
        tallest = c;
      }
    }
    if (tallest == columns.size()) return columns;
    const std::vector<QGroupBox*>& column = columns[tallest];
    const auto at = [&](std::size_t first, std::size_t last) {
      return std::vector<QGroupBox*>(column.begin() + static_cast<std::ptrdiff_t>(first),
                                     column.begin() + static_cast<std::ptrdiff_t>(last));
    };
    std::size_t best = 1;
    int best_height = QWIDGETSIZE_MAX;
    for (std::size_t cut = 1; cut < column.size(); ++cut) {
      const int height = std::max(HeightOf(at(0, cut)), HeightOf(at(cut, column.size())));
      if (height < best_height) {
        best_height = height;
        best = cut;
      }
    }
    Columns split = columns;
    split[tallest] = at(0, best);
    split.insert(split.begin() + static_cast<std::ptrdiff_t>(tallest) + 1, at(best, column.size()));
    return split;
  }

  // Each column's frames top to bottom, the last taking the height left so that the columns end
  // level.
  void LayOut() {
    while (QLayoutItem* item = row_->takeAt(0)) {
      if (QLayout* stack = item->layout()) {
        while (QLayoutItem* frame = stack->takeAt(0)) delete frame;
      }
      delete item;
    }
    for (const std::vector<QGroupBox*>& column : shown_) {
      auto* stack = new QVBoxLayout;
      for (QGroupBox* box : column) stack->addWidget(box, box == column.back() ? 1 : 0);
      row_->addLayout(stack, 1);
    }
  }

  QWidget* form_;
  QHBoxLayout* row_;
  const Columns own_;
  Columns shown_;
};
using formats::Field;

QString Caption(const Field& field) { return QString::fromStdString(field.screen_caption); }

QAbstractButton* MakeButton(const Field& field, QWidget* parent) {
  QAbstractButton* button;
  if (field.control_kind == ControlKind::kRadio) {
    button = new QRadioButton(Caption(field), parent);
  } else {
    button = new QCheckBox(Caption(field), parent);
  }
  button->setObjectName(QString::fromStdString(field.control));
  return button;
}

bool IsButton(const Field& field) {
  return field.control_kind == ControlKind::kCheckBox || field.control_kind == ControlKind::kRadio;
}

}  // namespace

void BuildFieldForm(QWidget* parent, const formats::KindDescription& kind,
                    const std::vector<Field>& fields, Binder& binder) {
  auto* layout = new QVBoxLayout(parent);
  QWidget* previous = nullptr;
  const auto follow = [&](QWidget* control) {
    if (previous) QWidget::setTabOrder(previous, control);
    previous = control;
  };

  // The frames, in the kind's columns.
  std::map<std::string, QGroupBox*> frames;
  FrameColumns* arrangement = nullptr;
  if (!kind.groups.empty()) {
    auto* columns = new QHBoxLayout;
    std::map<int, std::map<int, QGroupBox*>> placed;
    int number = 0;
    for (const formats::FieldGroup& group : kind.groups) {
      auto* box = new QGroupBox(QString::fromStdString(group.caption), parent);
      box->setObjectName(QStringLiteral("GroupBox%1").arg(++number));
      // Rows of check boxes read as one list; at the style's spacing the tallest column would
      // not fit a laptop screen.
      (new QVBoxLayout(box))->setSpacing(2);
      frames[group.caption] = box;
      placed[group.column][group.row] = box;
    }
    FrameColumns::Columns stacks;
    for (const auto& [column, boxes] : placed) {
      stacks.emplace_back();
      for (const auto& [row, box] : boxes) stacks.back().push_back(box);
    }
    layout->addLayout(columns);
    arrangement = new FrameColumns(parent, columns, std::move(stacks));
  }

  auto* rows = new QGridLayout;
  rows->setColumnStretch(1, 1);
  int row = 0;
  // The rows of a frame: a field of a group stands in its frame, whatever its control.
  std::map<QGroupBox*, std::pair<QGridLayout*, int>> frame_rows;
  for (const Field& field : fields) {
    if (IsButton(field)) {
      QAbstractButton* button = MakeButton(field, parent);
      const auto frame = frames.find(field.group);
      if (frame != frames.end()) {
        static_cast<QVBoxLayout*>(frame->second->layout())->addWidget(button);
      } else {
        layout->addWidget(button);
      }
      binder.Bind(button, field);
      follow(button);
      continue;
    }
    QGridLayout* grid = rows;
    int* at = &row;
    if (const auto frame = frames.find(field.group); frame != frames.end()) {
      auto& [frame_grid, frame_row] = frame_rows[frame->second];
      if (!frame_grid) {
        frame_grid = new QGridLayout;
        frame_grid->setColumnStretch(1, 1);
        static_cast<QVBoxLayout*>(frame->second->layout())->addLayout(frame_grid);
      }
      grid = frame_grid;
      at = &frame_row;
    }
    auto* label = new QLabel(Caption(field), parent);
    label->setObjectName(QString::fromStdString(field.label_control));
    const QString name = QString::fromStdString(field.label);
    if (field.control_kind == ControlKind::kComboBox) {
      auto* combo = new QComboBox(parent);
      combo->setObjectName(QString::fromStdString(field.control));
      combo->setAccessibleName(name);
      label->setBuddy(combo);
      grid->addWidget(label, *at, 0);
      grid->addWidget(combo, *at, 1, 1, 2);
      binder.Bind(combo, field);
      follow(combo);
    } else if (field.control_kind == ControlKind::kSlider) {
      auto* slider = new QSlider(Qt::Horizontal, parent);
      slider->setObjectName(QString::fromStdString(field.control));
      slider->setRange(static_cast<int>(field.min), static_cast<int>(field.max));
      slider->setSingleStep(1);
      slider->setPageStep(2);
      slider->setTickInterval(1);
      slider->setTickPosition(QSlider::TicksBelow);
      slider->setMinimumWidth(slider->fontMetrics().averageCharWidth() * 18);
      slider->setAccessibleName(name);
      label->setBuddy(slider);
      // Read-only, so shown, selectable and reachable but never typed into; no length limit,
      // which would cut a level such as 12 read from a file. Tab goes from slider to slider;
      // the level reads beside its slider, and a screen reader hears it as the slider's value.
      auto* level = new QLineEdit(parent);
      // The gain table's documented names (Edit1 beside TrackBar1); a described kind's level is
      // named after its slider, whose row numbers start again in each frame.
      level->setObjectName(field.label_control.empty()
                               ? QString::fromStdString(field.control) + QStringLiteral("-level")
                               : QStringLiteral("Edit%1").arg(field.order));
      level->setReadOnly(true);
      level->setFocusPolicy(Qt::ClickFocus);
      level->setAccessibleName(name + QStringLiteral(" level"));
      level->setMaximumWidth(level->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
      grid->addWidget(label, *at, 0);
      grid->addWidget(slider, *at, 1);
      grid->addWidget(level, *at, 2);
      binder.Bind(slider, field, level);
      follow(slider);
    } else {
      auto* edit = new QLineEdit(parent);
      edit->setObjectName(QString::fromStdString(field.control));
      edit->setAccessibleName(name);
      label->setBuddy(edit);
      grid->addWidget(label, *at, 0);
      grid->addWidget(edit, *at, 1, 1, 2);
      if (field.type == formats::FieldType::kNumber) {
        binder.Bind(edit, field, [](const QString& text) -> std::optional<std::int64_t> {
          bool ok = false;
          const qlonglong number = text.trimmed().toLongLong(&ok);
          return ok ? std::optional<std::int64_t>(number) : std::nullopt;
        });
      } else {
        edit->setValidator(new Latin1Validator(edit, static_cast<int>(field.max)));
        binder.Bind(edit, field);
      }
      follow(edit);
    }
    ++*at;
  }
  if (row > 0) {
    rows->setRowStretch(row, 1);
    layout->addLayout(rows, 1);
  } else {
    delete rows;  // no row took it, so no layout owns it
  }
  // Controls stay at the top of a frame that is taller than they need.
  for (const auto& [caption, box] : frames) {
    static_cast<QVBoxLayout*>(box->layout())->addStretch(1);
  }
  if (row == 0) layout->addStretch(1);
  // The window tells the frames the room its screen has.
  if (auto* window = qobject_cast<Window*>(parent->window()); window && arrangement) {
    const QPointer<FrameColumns> columns = arrangement;
    window->SetArrangement([columns](QSize room) { return columns && columns->Fit(room); });
  }
}

}  // namespace toolkit
