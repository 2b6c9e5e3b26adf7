#pragma once

#include <QString>

#include "toolkit/editor_window.h"

class QLabel;
class QLineEdit;

namespace display {

// The outer display text: shows the text of a 0061_0001.seem, switches the custom text on in a
// 004a_0001.seem and writes the new text into new 0061_0001.seem and 0062_0001.seem files.
class OuterDisplayTextWindow : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  OuterDisplayTextWindow();

 protected:
  void BuildEditor() override;
  void FormShow() override;
  std::size_t ReadLimit() const override;
  void TakeFile(const QString& path, std::span<const std::uint8_t> bytes) override;
  void ShowFile() override;

 private:
  void Update();
  void WriteTextRecord(const QString& path);
  void ShowStatus(const QString& message);

  QLineEdit* edit1_ = nullptr;
  QLineEdit* edit2_ = nullptr;
  QLabel* status_ = nullptr;
  QString current_text_;  // the text of the last 0061_0001.seem read
};

}  // namespace display
