// Time to a shown main window: the program's start-up (all ten windows created, the main one
// shown) against a bare Qt window, on the offscreen platform. Then each window's first show,
// which builds its controls, with every file dialog cancelled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/application.h"
#include "app/main_window.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"
#include "toolkit/window_registry.h"

namespace {

// Cancels every question, so that a show step that asks for a file returns at once.
class CancelledDialogs : public toolkit::Dialogs {
 public:
  std::optional<QString> AskOpenPath(const QString&, const QString&, const QStringList&) override {
    return {};
  }
  std::optional<QString> AskSavePath(const QString&, const QString&, const QStringList&) override {
    return {};
  }
  void ShowMessage(const QString&, const QString&, toolkit::MessageIcon) override {}
  std::optional<QColor> AskColour(const QColor&) override { return {}; }
  bool AskToProceed(const QString&, const QString&, const QString&) override { return false; }
  std::optional<QString> AskFolder(const QString&, const QString&) override { return std::nullopt; }
  toolkit::SaveAnswer AskToSave(const QString&, const QString&, const QString&) override {
    return toolkit::SaveAnswer::kCancel;
  }
};

}  // namespace

static void BM_BareWindow(benchmark::State& state) {
  for (auto _ : state) {
    QWidget window;
    window.resize(460, 200);
    window.show();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond);

static void BM_ProgramStartUp(benchmark::State& state) {
  for (auto _ : state) {
    auto forms = std::make_unique<app::FormSet>();
    toolkit::ShowForm(*forms->Form1);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_ProgramStartUp)->Unit(benchmark::kMillisecond);

// The first show of window `state.range(0)` (0 is Form1) in a program just started.
static void BM_FirstShow(benchmark::State& state) {
  const auto index = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto forms = std::make_unique<app::FormSet>();
    auto* window = dynamic_cast<toolkit::Window*>(toolkit::Windows().Windows().at(index));
    state.SetLabel(window->objectName().toStdString());
    state.ResumeTiming();
    toolkit::ShowForm(*window);
    QApplication::processEvents();
    state.PauseTiming();
    forms.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstShow)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  app::TApplication application(argc, argv);
  toolkit::InstallDialogs(std::make_unique<CancelledDialogs>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
