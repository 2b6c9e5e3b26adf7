#pragma once

#include <functional>

#include "formats/format.h"
#include "toolkit/window.h"

namespace toolkit {
class ColumnsTree;
class EditorWindow;
}  // namespace toolkit

namespace app {

// Every kind of file the program knows, where each comes from (built in, or a description's
// path), and the descriptions left out and why. A kind with an editor of its own opens from
// here.
class RecordKindsWindow : public toolkit::Window {
  Q_OBJECT

 public:
  // `editor_of` gives the editor of a kind, or null where it has none.
  using EditorOf = std::function<toolkit::EditorWindow*(const formats::Format&)>;
  explicit RecordKindsWindow(EditorOf editor_of);

  // The words that say which descriptions were left out and why; empty when none was.
  static QString LeftOutText();

 protected:
  void BuildContent() override;
  void FormShow() override;

 private:
  void Fill();
  void OpenSelected();

  EditorOf editor_of_;
  toolkit::ColumnsTree* list_ = nullptr;
};

}  // namespace app
