// Time to a shown main window: the program's start-up (all ten windows created, the main one
// shown) against a bare Qt window, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "app/application.h"
#include "app/main_window.h"
#include "toolkit/window.h"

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

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  app::TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
