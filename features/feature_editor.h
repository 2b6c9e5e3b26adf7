#pragma once

#include <QString>

#include <vector>

#include "features/feature_buffer.h"
#include "toolkit/form.h"

class QAbstractButton;
class QAction;

namespace features {

struct FeatureRow;

// The 0032_0001.seem editor: one control for each row of the FeatureTable, every change
// written into the buffer at once. The bit setting dialog works on the same buffer.
class TForm3 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm3();

  // The one buffer that this window and the bit setting dialog read and change.
  FeatureBuffer& Buffer() { return buffer_; }

 protected:
  void FormShow() override;

 private:
  void BuildControls();
  void BuildMenu();

  void OpenSeemFile();
  void LoadSeemFile();
  void RefreshChecks();
  void FeatureClick(const FeatureRow& row, bool checked);
  void Openseemfile1Click();
  void Saveseemfile1Click();
  void ModifyBitSetting1Click();

  QAction* save_action_ = nullptr;
  std::vector<QAbstractButton*> controls_;  // one for each row of the FeatureTable, in order

  QString path_;
  FeatureBuffer buffer_;
  bool Refreshing = false;
};

}  // namespace features
