#include "app/application.h"

#include "app/about_window.h"
#include "app/main_window.h"
#include "colours/scheme_window.h"
#include "display/category_window.h"
#include "display/lcd_text_window.h"
#include "display/startup_options_window.h"
#include "features/bit_dialog.h"
#include "features/feature_editor.h"
#include "gain/gain_window.h"
#include "menu/menu_window.h"
#include "toolkit/error_report.h"
#include "toolkit/window_registry.h"

namespace app {

template <class Form, class... Args>
Form* FormSet::Create(Args&&... args) {
  auto form = std::make_unique<Form>(std::forward<Args>(args)...);
  Form* raw = form.get();
  toolkit::Windows().Add(*raw);
  forms_.push_back(std::move(form));
  return raw;
}

FormSet::FormSet() {
  toolkit::Windows().Clear();
  Form1 = Create<MainWindow>(*this, links_);
  Form2 = Create<display::OuterDisplayTextWindow>();
  Form3 = Create<features::FeatureEditor>(links_);
  Form4 = Create<AboutWindow>();
  links_.about = Form4;
  Form5 = Create<gain::GainTableEditor>(links_);
  Form6 = Create<features::BitSettingDialog>(*Form3);
  links_.bit_dialog = Form6;
  Form7 = Create<display::CategoryNameWindow>();
  Form8 = Create<display::StartupOptionsEditor>(links_);
  Form9 = Create<menu::MenuEditor>(links_);
  Form10 = Create<colours::ColourSchemeEditor>(links_);
}

FormSet::~FormSet() {
  toolkit::Windows().Clear();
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
