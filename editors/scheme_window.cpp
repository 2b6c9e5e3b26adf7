#include "editors/scheme_window.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "editors/scheme_preview_pane.h"
#include "formats/integer_text.h"
#include "formats/kinds.h"
#include "formats/scheme_entries.h"
#include "formats/scheme_fields.h"
#include "render/stand_ins.h"
#include "toolkit/binder.h"
#include "toolkit/colour_box.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/error_report_text.h"
#include "toolkit/latin1.h"

namespace colours {
namespace {

// The first entry of each of the three columns, left to right.
constexpr int kColumnFirstEntries[] = {1, 17, 33};
// Grid columns of one column of rows: label, extra field, colour box, then a gap.
constexpr int kGridColumnsPerColumn = 4;

int ColumnOf(int entry) {
  int column = 0;
  for (int c = 0; c < static_cast<int>(std::size(kColumnFirstEntries)); ++c) {
    if (entry >= kColumnFirstEntries[c]) column = c;
  }
  return column;
}

// A row's caption: on one line where the window has room, broken onto a second line where it
// has not, so that the three columns of rows and the preview fit a laptop's screen in the
// application's font. Its height follows its width, and it never gets less room than two lines
// need, so a caption is never cut.
class RowLabel : public QLabel {
 public:
  RowLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

  QSize sizeHint() const override { return TextSize(QWIDGETSIZE_MAX); }
  QSize minimumSizeHint() const override {
    if (!two_lines_.isValid() || two_lines_font_ != font()) {
      // The narrowest width at which the caption takes at most two lines.
      const int two = TextSizeOf(QStringLiteral("W W"), 1).height();
      int low = 1;
      int high = TextSize(QWIDGETSIZE_MAX).width();
      while (low < high) {
        const int mid = (low + high) / 2;
        if (TextSize(mid).height() <= two + Margins().height()) {
          high = mid;
        } else {
          low = mid + 1;
        }
      }
      // As narrow as two lines allow; as low as one line, which a wider cell gives it: its
      // height follows its width.
      two_lines_ = QSize(TextSize(high).width(), TextSize(QWIDGETSIZE_MAX).height());
      two_lines_font_ = font();
    }
    return two_lines_;
  }

 private:
  QSize Margins() const {
    const QMargins margins = contentsMargins();
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
  }
  // The caption wrapped at `width`, as the label draws it.
  QSize TextSize(int width) const { return TextSizeOf(text(), width); }
  QSize TextSizeOf(const QString& text, int width) const {
    const QSize margins = Margins();
    const QRect room(0, 0, std::max(1, width - margins.width()), QWIDGETSIZE_MAX);
    return fontMetrics().boundingRect(room, Qt::TextWordWrap, text).size() + margins;
  }

  mutable QSize two_lines_;
  mutable QFont two_lines_font_;
};

}  // namespace

ColourSchemeEditor::ColourSchemeEditor(const toolkit::WindowLinks& links)
    : EditorWindow(QStringLiteral("Form10"), QStringLiteral("Color Scheme Editor(spcolor.sch)"),
                   formats::ColourScheme()),
      links_(links) {
  SetTitleButtons(toolkit::TitleButtons::MinimiseClose);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
  SetOuterSize(1029, 526);
  // A new scheme is valid from the start, so it can be saved before any file.
  EnableSaveBeforeFile();
}

void ColourSchemeEditor::BuildEditor() {
  // The window's own scroll area scrolls the rows where they do not fit the screen.
  BuildControls(Client());

  // Save clicks the hidden Create button, which saves. Both are the editor's own commands,
  // so they name their standard keys here.
  AddFileMenu(QStringLiteral("&File"),
              {{"Newcolorscheme1", QStringLiteral("&New color scheme"), FileCommand::Own,
                [this] { NewScheme(); }, QKeySequence::New},
               {"Opencolorscheme1", QStringLiteral("&Open color scheme"), FileCommand::Open},
               {"Savecolorscheme1", QStringLiteral("&Save color scheme"), FileCommand::Own,
                [this] { button1_->click(); }, QKeySequence::Save}});
  // The preview folds away where a screen is too narrow for it beside the rows; the choice is
  // kept as a layout preference of the window.
  auto* view = MenuBar()->findChild<QMenu*>(QStringLiteral("ViewMenu"));
  QAction* show_preview = view->addAction(QStringLiteral("&Preview"));
  show_preview->setObjectName(QStringLiteral("ShowPreview"));
  show_preview->setCheckable(true);
  show_preview->setChecked(LayoutPreference(QStringLiteral("PreviewShown"), true).toBool());
  preview_->setVisible(show_preview->isChecked());
  connect(show_preview, &QAction::toggled, this, [this](bool on) {
    preview_->setVisible(on);
    SetLayoutPreference(QStringLiteral("PreviewShown"), on);
    FitToContent();
  });
  // "About" is a command on the menu bar itself, not a menu.
  AddAboutCommand(links_);
}

void ColourSchemeEditor::BuildControls(QWidget* content) {
  auto* layout = new QVBoxLayout(content);

  auto* top = new QHBoxLayout;
  const std::vector<formats::Field> fields = Document().Fields();
  const formats::Field& name = fields.front();
  auto* label1 = new QLabel(QString::fromStdString(name.screen_caption), content);
  label1->setObjectName(QString::fromStdString(name.label_control));
  edit1_ = new QLineEdit(content);
  edit1_->setObjectName(QString::fromStdString(name.control));
  label1->setBuddy(edit1_);
  // A name is stored as 16-bit units: any character but code 0, at most 21 units.
  edit1_->setValidator(new toolkit::Latin1Validator(edit1_, static_cast<int>(name.max),
                                                    toolkit::Latin1Validator::Characters::kUnits));
  Binding().Bind(edit1_, name);
  // Room for a whole name of wide letters.
  edit1_->setMinimumWidth(edit1_->minimumSizeHint().width() +
                          edit1_->fontMetrics().horizontalAdvance(
                              QString(static_cast<int>(name.max), QLatin1Char('W'))));
  button1_ = new QPushButton(QStringLiteral("Create"), content);
  button1_->setObjectName(QStringLiteral("Button1"));
  button1_->setVisible(false);
  connect(button1_, &QPushButton::clicked, this, toolkit::Guarded([this] { SaveFile(); }));
  top->addWidget(label1);
  top->addWidget(edit1_);
  top->addWidget(button1_);
  top->addStretch(1);
  layout->addLayout(top);

  // One grid for the three columns, so that their rows line up across the window. Rows are
  // made in entry order, which is also the Tab order: down each column, then the next.
  auto* grid = new QGridLayout;
  // Half a character between the parts of a row, a character and more between the columns:
  // with the preview, the rows fit a laptop's screen beside the Changes panel.
  grid->setHorizontalSpacing(std::max(2, fontMetrics().averageCharWidth() / 2));
  const int gap = fontMetrics().averageCharWidth();
  for (int c = 0; c + 1 < static_cast<int>(std::size(kColumnFirstEntries)); ++c) {
    grid->setColumnMinimumWidth((c + 1) * kGridColumnsPerColumn - 1, gap);
  }
  // Each entry's colour box and extra field, in entry order.
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    const formats::Field& colour_field = fields[1 + 2 * e];
    const formats::Field& extra_field = fields[2 + 2 * e];
    const int number = colour_field.order;
    const int column = ColumnOf(number);
    const int grid_row = number - kColumnFirstEntries[column];
    const int grid_column = column * kGridColumnsPerColumn;
    Row& row = rows_[e];
    row.colour_field = colour_field;
    row.extra_field = extra_field;
    const QString name_of_row = QString::fromStdString(colour_field.label);
    row.label = new RowLabel(QString::fromStdString(colour_field.screen_caption), content);
    row.label->setObjectName(QString::fromStdString(colour_field.label_control));
    row.extra = new QLineEdit(QStringLiteral("0"), content);
    row.extra->setObjectName(QString::fromStdString(extra_field.control));
    // In the words the Changes panel and the messages use: "Extra of Background Color
    // Messages".
    row.extra->setAccessibleName(QString::fromStdString(extra_field.label));
    // Room for "255" and a sign or one more digit: the field's frame and margins, which its
    // smallest hint holds around one widest character, and four digits.
    const QFontMetrics metrics = row.extra->fontMetrics();
    const int frame = row.extra->minimumSizeHint().width() - metrics.maxWidth();
    row.extra->setFixedWidth(
        std::max(row.extra->minimumSizeHint().width(),
                 frame + 2 * 2 + metrics.horizontalAdvance(QStringLiteral("0000"))));
    row.colour = new toolkit::ColourBox(content);
    row.colour->setObjectName(QString::fromStdString(colour_field.control));
    // As a combo box is heard on the platform: labelled by its row's caption, named by the
    // colour it shows; the row's name describes it.
    row.label->setBuddy(row.colour);
    row.colour->setAccessibleDescription(name_of_row);
    // Each choice of a colour is one step; typing in one field is one step until another
    // field is changed. An extra that is not yet an integer stays in its field, and a save
    // names it.
    Binding().Bind(row.colour, colour_field);
    Binding().Bind(row.extra, extra_field, [](const QString& text) -> std::optional<std::int64_t> {
      if (const std::optional<std::uint8_t> extra = ExtraFromText(text.toStdString())) {
        return std::int64_t{*extra};
      }
      return std::nullopt;
    });
    grid->addWidget(row.label, grid_row, grid_column);
    grid->addWidget(row.extra, grid_row, grid_column + 1);
    grid->addWidget(row.colour, grid_row, grid_column + 2);
  }
  // The scheme on a handset screen, drawn from the document: in a column right of the rows, or
  // below them where the window has no room for it beside them (a small screen, a large scale
  // factor, the Changes panel open). View > Preview folds it away.
  preview_ = new SchemePreviewPane(content);
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    preview_->AddRow(e, rows_[e].colour, {rows_[e].label, rows_[e].extra, rows_[e].colour});
  }
  OnDocument([this](const formats::Document::Notice&) { ShowPreview(); });
  ShowPreview();
  rows_grid_ = grid;
  arrangement_ = new QGridLayout;
  arrangement_->setContentsMargins(0, 0, 0, 0);
  // The same gap right of the rows as between their columns.
  arrangement_->setHorizontalSpacing(grid->horizontalSpacing() * 2 + gap);
  arrangement_->addLayout(grid, 0, 0);
  arrangement_->addWidget(preview_, 0, 1, Qt::AlignLeft | Qt::AlignTop);
  // Extra room goes below and right of the rows; the rows stay where they are.
  arrangement_->setColumnStretch(2, 1);
  layout->addLayout(arrangement_);
  layout->addStretch(1);
}

int ColourSchemeEditor::WidthBeside() const {
  const QMargins margins = preview_->parentWidget()->layout()->contentsMargins();
  return margins.left() + margins.right() + rows_grid_->minimumSize().width() +
         arrangement_->horizontalSpacing() +
         preview_->sizeHint().expandedTo(preview_->minimumSizeHint()).width();
}

int ColourSchemeEditor::ClientWidthWanted() const {
  const int least = EditorWindow::ClientWidthWanted();
  if (!preview_ || preview_->isHidden()) return least;
  return std::max(least, WidthBeside());
}

void ColourSchemeEditor::ClientWidthChanged(int width) {
  client_width_ = width;
  ArrangePreview();
}

void ColourSchemeEditor::ArrangePreview() {
  if (!preview_) return;
  const bool beside = client_width_ >= WidthBeside();
  if (beside == preview_beside_) return;
  preview_beside_ = beside;
  arrangement_->removeWidget(preview_);
  if (beside) {
    arrangement_->addWidget(preview_, 0, 1, Qt::AlignLeft | Qt::AlignTop);
  } else {
    arrangement_->addWidget(preview_, 1, 0, Qt::AlignLeft | Qt::AlignTop);
  }
  // Below the rows, the preview makes the content taller: the window grows where the screen
  // has room; back beside them, it gives that height back. Its width stays: the room it has is
  // what put the preview where it is.
  FitToContent(Grow::kTaller);
}

// Unlike the other editors, showing this window asks for no file: it clears the window,
// which then holds a new scheme, as New does.
void ColourSchemeEditor::FormShow() { NewScheme(); }

// Unsaved changes are kept if the user says so.
void ColourSchemeEditor::NewScheme() {
  if (!MayDiscardChanges()) return;
  StartNewFile();
}

void ColourSchemeEditor::CheckEdits() const {
  const auto pending = Binding().PendingText();
  if (!pending) return;
  for (const Row& row : rows_) {
    if (row.extra_field.key != pending->second.key) continue;
    // Names the row, so the user finds the field among the 49.
    throw std::invalid_argument(
        QStringLiteral("'%1' in the Extra field of '%2' is not a valid "
                       "integer value.")
            .arg(pending->first, QString::fromStdString(row.colour_field.label))
            .toStdString());
  }
}

void ColourSchemeEditor::ShowPreview() {
  if (!preview_ || Document().Length() != kSchemeSize) return;
  SchemeImage image{};
  std::copy(Document().Bytes().begin(), Document().Bytes().end(), image.begin());
  preview_->ShowScheme(DecodeColorScheme(image));
}

}  // namespace colours
