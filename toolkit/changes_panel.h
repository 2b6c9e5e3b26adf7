#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "seemio/changes.h"

class QListWidget;
class QTabWidget;
class QTableView;

namespace toolkit {

// The bytes a save would write, sixteen to a row (fewer in a narrow panel), with those that
// differ from the file as read or saved marked. Each cell tells a screen reader its offset and
// value ("0x2C: 1F") and, when changed, what it was.
class HexModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  static constexpr int kWidestRow = 16;

  void SetBytes(std::span<const std::uint8_t> baseline, std::span<const std::uint8_t> now);
  bool IsChanged(std::size_t offset) const;
  int BytesPerRow() const { return bytes_per_row_; }
  void SetBytesPerRow(int bytes);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<std::uint8_t> baseline_;
  std::vector<std::uint8_t> now_;
  int bytes_per_row_ = kWidestRow;
};

// What differs from the file as read or saved: one row per field in the window's words (control
// codes in a value shown as stand-ins), and the bytes in hex. Selecting a row asks the window to
// focus that field's control. With nothing changed, the list says so.
class ChangesPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ChangesPanel(QWidget* parent);

  void Show(const std::vector<seemio::Change>& changes, std::span<const std::uint8_t> baseline,
            std::span<const std::uint8_t> now);
  // Called with the row's change when the user selects it.
  std::function<void(const seemio::Change&)> on_select;

  // What the empty list says, to the eye and to a screen reader.
  static QString NoChangesText();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  const std::vector<seemio::Change>& Changes() const { return changes_; }
  QListWidget* List() const { return list_; }
  HexModel* Hex() const { return hex_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // As many bytes to a row as the table has room for: sixteen, else eight, else four.
  void FitBytesPerRow();
  int CellWidth() const;
  int OffsetsWidth() const;
  // The panel's width for rows of `bytes` bytes, all in view.
  int WidthFor(int bytes) const;

  static constexpr int kNarrowestRow = 4;

  QListWidget* list_;
  QTableView* table_;
  QTabWidget* tabs_ = nullptr;
  HexModel* hex_;
  std::vector<seemio::Change> changes_;
};

}  // namespace toolkit
