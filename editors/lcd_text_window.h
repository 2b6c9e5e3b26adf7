#pragma once

#include <QString>

#include "toolkit/editor_window.h"

class QLabel;
class QLineEdit;

namespace display {

// The outer display text: shows the text of a 0061_0001.seem, switches the custom text on in a
// 004a_0001.seem and writes the new text into new 0061_0001.seem and 0062_0001.seem files.
// The document is the 0061_0001.seem read; the new text is a record of its own.
class OuterDisplayTextWindow : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  OuterDisplayTextWindow();

 protected:
  void BuildEditor() override;
  void FormShow() override;
  void ShowFile() override;

 private:
  void Update();
  void WriteTextRecord(seemio::FileSession& session, const QString& path);
  void ShowStatus(const QString& message);

  QLineEdit* edit1_ = nullptr;
  QLineEdit* edit2_ = nullptr;
  QLabel* status_ = nullptr;
  // 0062_0001.seem, written beside the 0061_0001.seem of the editor's own session.
  seemio::FileSession second_session_;
};

}  // namespace display
