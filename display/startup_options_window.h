#pragma once

#include <QString>

#include <array>
#include <cstddef>

#include "display/startup_options.h"
#include "seemio/file_buffer.h"
#include "toolkit/form.h"

class QCheckBox;

namespace display {

// The start-up options editor: five boxes bound to bytes of a copy of 004a_0001.seem. A click
// writes into the copy at once; the file changes only when the user saves.
class TForm8 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm8();

 protected:
  void FormShow() override;

 private:
  void Openseemfile1Click();
  void Saveseemfile1Click();
  void CheckBoxClick(std::size_t row, bool on);
  void RefreshChecks();

  seemio::TFileBuffer buffer_{kStartupOptionsCapacity};
  bool refreshing_ = false;
  QString path_;  // the file last chosen to read
  std::array<QCheckBox*, StartupOptionTable.size()> boxes_{};
};

}  // namespace display
