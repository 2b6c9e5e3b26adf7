#pragma once

#include <QString>

#include <array>

#include "gain/gain_table.h"
#include "toolkit/form.h"

class QLabel;
class QLineEdit;
class QSlider;

namespace gain {

class TForm5 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm5();

 protected:
  void FormShow() override;

 private:
  void OpenGainTable1Click();
  void SaveGainTable1Click();
  void TrackBarChange(int row, int position);
  void ShowLevels();

  TGainTable table_;
  QString path_;  // the path of the last open dialog
  bool Refreshing = false;
  std::array<QSlider*, kRowCount> track_bars_{};
  std::array<QLineEdit*, kRowCount> edits_{};
};

}  // namespace gain
