#pragma once

#include <QString>

#include <array>

#include "colours/colour_scheme.h"
#include "toolkit/editor_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace colours {

class ColourBox;

// The colour scheme editor: the style name and the 49 colours of spcolor.sch with their
// extra values. It keeps the bytes of the scheme last opened, so that saving an opened
// scheme carries its header, trail byte and hidden slots over unchanged.
class ColourSchemeEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  explicit ColourSchemeEditor(const toolkit::WindowLinks& links);

 protected:
  void BuildEditor() override;
  void FormShow() override;
  std::size_t ReadLimit() const override { return kSchemeSize; }
  QString LimitText() const override;
  void PathChosen(const QString& path) override;
  void TakeFile(const QString& path, std::span<const std::uint8_t> bytes) override;
  void ShowFile() override;
  std::vector<std::uint8_t> BytesToSave() const override;
  std::vector<std::uint8_t> State() const override;
  void RestoreState(std::span<const std::uint8_t> state) override;
  std::vector<seemio::Change> Changes(std::span<const std::uint8_t> before,
                                      std::span<const std::uint8_t> after) const override;
  QWidget* ControlFor(const seemio::Change& change) const override;

 private:
  const toolkit::WindowLinks& links_;
  struct Row {
    QLabel* label;
    QLineEdit* extra;
    ColourBox* colour;
  };

  void NewScheme();
  // Asks before unsaved changes are cleared away; false when the user keeps them.
  bool MayDiscard();
  void ClearControls();
  void BuildControls(QWidget* content);

  QLineEdit* edit1_ = nullptr;
  QPushButton* button1_ = nullptr;
  std::array<Row, kEntryCount> rows_{};

  // Starts as the new-scheme image, so that a scheme saved before any "New" or "Open" still
  // gets a header and trail byte the handset knows.
  SchemeImage scheme_image_ = NewSchemeImage();
  bool new_scheme_mode_ = false;
};

}  // namespace colours
