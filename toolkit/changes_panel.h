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

// The bytes a save would write, sixteen to a row, with those that differ from the file as
// read or saved marked.
class HexModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetBytes(std::span<const std::uint8_t> baseline, std::span<const std::uint8_t> now);
  bool IsChanged(std::size_t offset) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<std::uint8_t> baseline_;
  std::vector<std::uint8_t> now_;
};

// What differs from the file as read or saved: one row per field in the window's words (control
// codes in a value shown as stand-ins), and the bytes in hex. Selecting a row asks the window to
// focus that field's control.
class ChangesPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ChangesPanel(QWidget* parent);

  void Show(const std::vector<seemio::Change>& changes, std::span<const std::uint8_t> baseline,
            std::span<const std::uint8_t> now);
  // Called with the row's change when the user selects it.
  std::function<void(const seemio::Change&)> on_select;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  const std::vector<seemio::Change>& Changes() const { return changes_; }
  QListWidget* List() const { return list_; }
  HexModel* Hex() const { return hex_; }

 private:
  QListWidget* list_;
  QTableView* table_;
  QTabWidget* tabs_ = nullptr;
  HexModel* hex_;
  std::vector<seemio::Change> changes_;
};

}  // namespace toolkit
