#include "app/application.h"

#include "app/about_window.h"
#include "app/main_window.h"
#include "app/window_registry.h"
#include "colours/scheme_window.h"
#include "display/category_window.h"
#include "display/lcd_text_window.h"
#include "display/startup_options_window.h"
#include "features/bit_dialog.h"
#include "features/feature_editor.h"
#include "gain/gain_window.h"
#include "menu/menu_window.h"
#include "toolkit/error_report.h"

namespace app {

template <class Form, class... Args>
Form* FormSet::Create(Args&&... args) {
  auto form = std::make_unique<Form>(std::forward<Args>(args)...);
  Form* raw = form.get();
  Windows().Add(*raw);
  forms_.push_back(std::move(form));
  return raw;
}

FormSet::FormSet() {
  Windows().Clear();
  Form1 = Create<TForm1>();
  Form2 = Create<display::TForm2>();
  Form3 = Create<features::TForm3>();
  Form4 = Create<TForm4>();
  Form5 = Create<gain::TForm5>();
  Form6 = Create<features::TForm6>(*Form3);
  Form7 = Create<display::TForm7>();
  Form8 = Create<display::TForm8>();
  Form9 = Create<menu::TForm9>();
  Form10 = Create<colours::TForm10>();
}

FormSet::~FormSet() {
  Windows().Clear();
  while (!forms_.empty()) forms_.pop_back();
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    toolkit::ReportCurrentException();
    return false;
  }
}

int RunApplication(const FormFactory& create_forms) {
  std::unique_ptr<FormSet> forms;
  try {
    forms = create_forms();
    toolkit::ShowForm(*forms->Form1);
  } catch (...) {
    toolkit::ReportCurrentException();
    return 1;
  }
  return QApplication::exec();
}

}  // namespace app
