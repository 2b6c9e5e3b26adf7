#include "colours/scheme_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "colours/colour_box.h"
#include "colours/integer_text.h"
#include "colours/scheme_changes.h"
#include "colours/scheme_entries.h"
#include "colours/scheme_preview_pane.h"
#include "seemio/changes.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/error_report_text.h"
#include "toolkit/latin1.h"

namespace colours {
namespace {

const QString kFileName = QStringLiteral("spcolor.sch");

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

// The caption as a name: without the colon and blanks that end it on the screen.
QString RowName(const SchemeEntry& entry) {
  return QString::fromStdString(seemio::FieldName(entry.caption));
}

// Room for a caption on one line, in average characters: with it, the three columns of rows
// fit a 1280 pixel wide screen in a common desktop font.
constexpr int kCaptionRoom = 38;

// A row's caption, broken onto a second line where it is longer than its room, so that the
// rows fit a common screen without a smaller font. It asks for the whole of its wrapped text
// and never less, so a caption is never cut.
class RowLabel : public QLabel {
 public:
  RowLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

  QSize sizeHint() const override { return Needed(); }
  QSize minimumSizeHint() const override { return Needed(); }
  // Its height is that of its hint; a wider cell does not make it shorter.
  bool hasHeightForWidth() const override { return false; }

 private:
  QSize Needed() const {
    const QFontMetrics metrics = fontMetrics();
    const int room = kCaptionRoom * metrics.averageCharWidth();
    const QSize text_size =
        metrics.boundingRect(QRect(0, 0, room, 0), Qt::TextWordWrap | alignment(), text()).size();
    const QMargins margins = contentsMargins();
    return text_size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
  }
};

}  // namespace

ColourSchemeEditor::ColourSchemeEditor(const toolkit::WindowLinks& links)
    : EditorWindow(QStringLiteral("Form10"), QStringLiteral("Color Scheme Editor(spcolor.sch)"),
                   kFileName),
      links_(links) {
  SetTitleButtons(toolkit::TitleButtons::MinimiseClose);
  SetPlacement(toolkit::Placement::CentreOverMainWindow);
  SetOuterSize(1029, 526);
  // The image is a valid new scheme from the start, so it can be saved before any file.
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
  // "About" is a command on the menu bar itself, not a menu.
  AddAboutCommand(links_);
}

void ColourSchemeEditor::BuildControls(QWidget* content) {
  auto* layout = new QVBoxLayout(content);

  auto* top = new QHBoxLayout;
  auto* label1 = new QLabel(QStringLiteral("Style Name: "), content);
  label1->setObjectName(QStringLiteral("Label1"));
  edit1_ = new QLineEdit(content);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  label1->setBuddy(edit1_);
  // Limits what is typed only: a longer name read from a file is shown whole, and refused
  // when saved.
  edit1_->setValidator(new toolkit::Latin1Validator(edit1_, kMaxStyleNameLength));
  // Room for a whole name of wide letters.
  edit1_->setMinimumWidth(
      edit1_->minimumSizeHint().width() +
      edit1_->fontMetrics().horizontalAdvance(QString(kMaxStyleNameLength, QLatin1Char('W'))));
  button1_ = new QPushButton(QStringLiteral("Create"), content);
  button1_->setObjectName(QStringLiteral("Button1"));
  button1_->setVisible(false);
  connect(button1_, &QPushButton::clicked, this, toolkit::Guarded([this] { SaveFile(); }));
  connect(edit1_, &QLineEdit::textEdited, this,
          toolkit::Guarded([this] { RecordChange(QStringLiteral("Style name"), 2000); }));
  top->addWidget(label1);
  top->addWidget(edit1_);
  top->addWidget(button1_);
  top->addStretch(1);
  layout->addLayout(top);

  // One grid for the three columns, so that their rows line up across the window. Rows are
  // made in entry order, which is also the Tab order: down each column, then the next.
  auto* grid = new QGridLayout;
  const int gap = fontMetrics().averageCharWidth();
  for (int c = 0; c + 1 < static_cast<int>(std::size(kColumnFirstEntries)); ++c) {
    grid->setColumnMinimumWidth((c + 1) * kGridColumnsPerColumn - 1, gap);
  }
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    const SchemeEntry& entry = kSchemeEntries[e];
    const int column = ColumnOf(entry.number);
    const int grid_row = entry.number - kColumnFirstEntries[column];
    const int grid_column = column * kGridColumnsPerColumn;
    const QString name = RowName(entry);
    Row& row = rows_[e];
    row.label = new RowLabel(QString::fromUtf8(entry.caption), content);
    row.label->setObjectName(QString::fromUtf8(entry.label));
    row.extra = new QLineEdit(QStringLiteral("0"), content);
    row.extra->setObjectName(QString::fromUtf8(entry.extra_field));
    row.extra->setAccessibleName(name + QStringLiteral(" extra"));
    // Room for "255" and a sign or one more digit: the field's frame and margins, which its
    // smallest hint holds around one widest character, and four digits.
    const QFontMetrics metrics = row.extra->fontMetrics();
    const int frame = row.extra->minimumSizeHint().width() - metrics.maxWidth();
    row.extra->setFixedWidth(
        std::max(row.extra->minimumSizeHint().width(),
                 frame + 2 * 2 + metrics.horizontalAdvance(QStringLiteral("0000"))));
    row.colour = new ColourBox(content);
    row.colour->setObjectName(QString::fromUtf8(entry.colour_box));
    // Named after its row, not after the colour it shows.
    row.colour->setAccessibleName(name + QStringLiteral(" colour"));
    // Each choice of a colour is one step; typing in one field is one step until another
    // field is changed.
    connect(row.colour, &ColourBox::ColourChosen, this, toolkit::Guarded([this, name] {
              if (!Refreshing()) RecordChange(name);
            }));
    connect(row.extra, &QLineEdit::textEdited, this, toolkit::Guarded([this, name, e] {
              RecordChange(QStringLiteral("Extra of ") + name, 1000 + static_cast<int>(e));
            }));
    grid->addWidget(row.label, grid_row, grid_column);
    grid->addWidget(row.extra, grid_row, grid_column + 1);
    grid->addWidget(row.colour, grid_row, grid_column + 2);
  }
  // The scheme on a handset screen, in a column right of the rows, following them.
  auto* preview = new SchemePreviewPane(content);
  const int preview_column = grid->columnCount() + 1;
  grid->setColumnMinimumWidth(preview_column - 1, gap);
  grid->addWidget(preview, 0, preview_column, grid->rowCount(), 1, Qt::AlignTop);
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    preview->AddRow(e, rows_[e].colour, {rows_[e].label, rows_[e].extra, rows_[e].colour});
  }
  preview->FollowStyleName(edit1_);
  layout->addLayout(grid);
  // Extra room goes below and right of the rows; the rows stay where they are.
  grid->setColumnStretch(grid->columnCount(), 1);
  layout->addStretch(1);
}

// Unlike the other editors, showing this window asks for no file.
// A cleared window holds a new scheme: the baseline and history start from it.
// Showing the window clears it; unsaved changes are kept if the user says so.
void ColourSchemeEditor::FormShow() {
  if (!MayDiscard()) return;
  ClearControls();
  StartAfresh();
}

bool ColourSchemeEditor::MayDiscard() {
  return !IsModified() ||
         toolkit::AskToProceed(
             QString::fromUtf8(toolkit::kApplicationTitle),
             QStringLiteral("Discard the unsaved changes to %1?").arg(ShownFileName()),
             QStringLiteral("Discard"));
}

void ColourSchemeEditor::NewScheme() {
  if (!MayDiscard()) return;
  ClearControls();
  new_scheme_mode_ = true;
  StartAfresh();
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

// The controls as they stand, the texts as typed: undo takes back a text that is not yet a
// valid number too.
std::vector<std::uint8_t> ColourSchemeEditor::State() const {
  QStringList fields{edit1_->text(), new_scheme_mode_ ? QStringLiteral("new") : QString()};
  for (const Row& row : rows_) {
    fields << row.colour->Selected().name() << row.extra->text();
  }
  const QByteArray bytes = fields.join(QChar(0)).toUtf8();
  return {bytes.begin(), bytes.end()};
}

void ColourSchemeEditor::RestoreState(std::span<const std::uint8_t> state) {
  const QStringList fields = QString::fromUtf8(reinterpret_cast<const char*>(state.data()),
                                               static_cast<qsizetype>(state.size()))
                                 .split(QChar(0));
  if (fields.size() != 2 + 2 * static_cast<qsizetype>(kEntryCount)) return;
  edit1_->setText(fields[0]);
  new_scheme_mode_ = !fields[1].isEmpty();
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    const auto at = static_cast<qsizetype>(2 + 2 * e);
    rows_[e].colour->SetSelected(QColor(fields[at]));
    rows_[e].extra->setText(fields[at + 1]);
  }
}

std::vector<seemio::Change> ColourSchemeEditor::Changes(std::span<const std::uint8_t> before,
                                                        std::span<const std::uint8_t> after) const {
  return SchemeChanges(before, after);
}

QWidget* ColourSchemeEditor::ControlFor(const seemio::Change& change) const {
  if (change.field == "Style name") return edit1_;
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    const std::string name = RowName(kSchemeEntries[e]).toStdString();
    if (change.field == name) return rows_[e].colour;
    if (change.field == "Extra of " + name) return rows_[e].extra;
  }
  return nullptr;
}

std::vector<std::uint8_t> ColourSchemeEditor::BytesToSave() const {
  const SchemeImage base = new_scheme_mode_ ? NewSchemeImage() : scheme_image_;
  ColorScheme scheme;
  scheme.StyleName = toolkit::ToCodes(edit1_->text());
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    ColorEntry& entry = scheme.Entries[e];
    const QColor colour = rows_[e].colour->Selected();
    SetRgb(entry, colour.red(), colour.green(), colour.blue());
    const QString text = rows_[e].extra->text();
    const std::optional<std::int32_t> extra = ParseInteger(text.toStdString());
    if (!extra) {
      // Names the row, so the user finds the field among the 49.
      throw std::invalid_argument(QStringLiteral("'%1' in the Extra field of '%2' is not a valid "
                                                 "integer value.")
                                      .arg(text, RowName(kSchemeEntries[e]))
                                      .toStdString());
    }
    // Only the low 8 bits are kept: -1 gives 255, 256 gives 0.
    entry.Extra = static_cast<std::uint8_t>(*extra);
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
