#pragma once

#include <array>
#include <cstddef>

#include "display/startup_options.h"
#include "formats/format.h"
#include "toolkit/editor_window.h"

class QCheckBox;

namespace display {

// The start-up options editor: five boxes bound to the option fields of a 004a_0001.seem. A
// click writes into the document at once; the file changes only when the user saves.
class StartupOptionsEditor : public toolkit::EditorWindow {
  Q_OBJECT

 public:
  explicit StartupOptionsEditor(const toolkit::WindowLinks& links);

 protected:
  void BuildEditor() override;
  void FormShow() override;
  void ShowFile() override;

 private:
  const toolkit::WindowLinks& links_;
  void OptionClicked(std::size_t row, bool on);

  std::array<formats::Field, StartupOptionTable.size()> fields_{};
  std::array<QCheckBox*, StartupOptionTable.size()> boxes_{};
};

}  // namespace display
