#pragma once

#include <QApplication>

#include <functional>
#include <memory>
#include <vector>

namespace toolkit {
class TForm;
}
namespace display {
class TForm2;
class TForm7;
class TForm8;
}  // namespace display
namespace features {
class TForm3;
class TForm6;
}  // namespace features
namespace gain {
class TForm5;
}
namespace menu {
class TForm9;
}
namespace colours {
class TForm10;
}

namespace app {

class TForm1;
class TForm4;

// The ten windows of the program, created hidden in their fixed order, one instance each,
// and registered for the show rule. Creating them reads no file and shows no dialog.
class FormSet {
 public:
  FormSet();
  ~FormSet();
  FormSet(const FormSet&) = delete;
  FormSet& operator=(const FormSet&) = delete;

  TForm1* Form1 = nullptr;
  display::TForm2* Form2 = nullptr;
  features::TForm3* Form3 = nullptr;
  TForm4* Form4 = nullptr;
  gain::TForm5* Form5 = nullptr;
  features::TForm6* Form6 = nullptr;
  display::TForm7* Form7 = nullptr;
  display::TForm8* Form8 = nullptr;
  menu::TForm9* Form9 = nullptr;
  colours::TForm10* Form10 = nullptr;

 private:
  template <class Form, class... Args>
  Form* Create(Args&&... args);

  std::vector<std::unique_ptr<toolkit::TForm>> forms_;
};

// Reports an error that escapes an event handler instead of letting it cross Qt's loop.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Start-up: creates the windows, shows the main window and runs the event loop. Gives 0 when
// the loop ends, 1 when start-up failed (after the error report). Tests pass their own
// way of creating the windows.
using FormFactory = std::function<std::unique_ptr<FormSet>()>;
int RunApplication(const FormFactory& create_forms = [] { return std::make_unique<FormSet>(); });

}  // namespace app
