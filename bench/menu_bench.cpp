// The menu editor at its limit: opening a full mma_ucp (100,000 bytes, 4,545 records) and
// showing its tree, against Qt alone putting as many items with the same parents into a
// QTreeWidget. Prints the ratio of the two after the table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/application.h"
#include "editors/menu_window.h"
#include "formats/menu_file.h"
#include "tests/formats/menu_files.h"
#include "toolkit/dialogs.h"
#include "toolkit/window.h"

namespace {

// Records 10 + 22 k below the end of a full buffer: 4,545 of them fill it to the byte.
constexpr int kRecords = 4545;
constexpr int kTopLevel = 200;

// Record k's parent record, or -1 for a top-level entry. Parents 2 to 199 (code 1 stands for
// record 0 in the file, so it is left out), all of them top-level entries.
int ParentOf(int k) { return k < kTopLevel ? -1 : 2 + k % (kTopLevel - 2); }

std::string LabelOf(int k) { return "Entry " + std::to_string(k); }

menu_testing::Bytes FullMenu() {
  std::vector<menu_testing::RecordShape> records;
  for (int k = 0; k < kRecords; ++k) {
    const int parent = ParentOf(k);
    records.push_back(
        {static_cast<std::uint8_t>(parent < 0 ? menu::kTopLevelCode : parent), LabelOf(k)});
  }
  return menu_testing::MenuFileBytes(records);
}

// Answers every open dialog with the prepared file; any message means the figures are void.
class BenchDialogs : public toolkit::Dialogs {
 public:
  explicit BenchDialogs(QString path) : path_(std::move(path)) {}
  std::optional<QString> AskOpenPath(const QString&, const QString&, const QStringList&) override {
    return path_;
  }
  std::optional<QString> AskSavePath(const QString&, const QString&, const QStringList&) override {
    return {};
  }
  void ShowMessage(const QString& title, const QString& text, toolkit::MessageIcon) override {
    std::fprintf(stderr, "menu_bench: unexpected message \"%s\": %s\n", qPrintable(title),
                 qPrintable(text));
    std::exit(1);
  }
  std::optional<QColor> AskColour(const QColor&) override { return {}; }
  bool AskToProceed(const QString&, const QString&, const QString&) override { return false; }
  std::optional<QString> AskFolder(const QString&, const QString&) override { return std::nullopt; }
  toolkit::SaveAnswer AskToSave(const QString&, const QString&, const QString&) override {
    return toolkit::SaveAnswer::kCancel;
  }

 private:
  QString path_;
};

int CountItems(QTreeWidget* tree) {
  int count = tree->topLevelItemCount();
  for (int i = 0; i < tree->topLevelItemCount(); ++i) count += tree->topLevelItem(i)->childCount();
  return count;
}

// Lays out and paints the visible rows now, as the next frame would.
void ShowTree(QTreeWidget* tree) {
  QApplication::processEvents();
  tree->viewport()->repaint();
}

QString menu_path;

void BM_MenuEditorOpen(benchmark::State& state) {
  toolkit::InstallDialogs(std::make_unique<BenchDialogs>(menu_path));
  auto forms = std::make_unique<app::FormSet>();
  // Showing the editor opens the file once; each round then opens it again, as "Open
  // mma_ucp" does.
  toolkit::ShowForm(*forms->Form9);
  auto* tree = forms->Form9->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
  ShowTree(tree);
  for (auto _ : state) {
    forms->Form9->OpenFile();
    ShowTree(tree);
  }
  if (CountItems(tree) != kRecords) state.SkipWithError("the tree does not hold every record");
}
BENCHMARK(BM_MenuEditorOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtTreeInsert(benchmark::State& state) {
  // A window the size of the editor's, with a view set up as the editor's is.
  QWidget window;
  window.resize(232, 534);
  auto* layout = new QVBoxLayout(&window);
  auto* tree = new QTreeWidget(&window);
  tree->setColumnCount(1);
  tree->setHeaderHidden(true);
  tree->setIndentation(19);
  tree->setUniformRowHeights(true);
  layout->addWidget(tree);
  window.show();
  ShowTree(tree);
  for (auto _ : state) {
    tree->clear();
    std::vector<QTreeWidgetItem*> items(kRecords);
    QList<QTreeWidgetItem*> top_level;
    for (int k = 0; k < kRecords; ++k) {
      items[k] = new QTreeWidgetItem(QStringList{QString::fromStdString(LabelOf(k))});
      const int parent = ParentOf(k);
      if (parent < 0) {
        top_level.append(items[k]);
      } else {
        items[parent]->addChild(items[k]);
      }
    }
    tree->addTopLevelItems(top_level);
    ShowTree(tree);
  }
  if (CountItems(tree) != kRecords) state.SkipWithError("the tree does not hold every item");
}
BENCHMARK(BM_QtTreeInsert)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console table as usual, keeping each case's time per round for the ratio: the median
// when the cases were repeated, otherwise their one run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal: the default reporter's --benchmark_color does not reach here.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Iteration) runs_[name] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio() const {
    const double editor = TimeOf("BM_MenuEditorOpen");
    const double qt = TimeOf("BM_QtTreeInsert");
    if (editor <= 0 || qt <= 0) return;
    std::printf("Menu editor / Qt alone, %d records: %.2f (%.2f ms against %.2f ms)\n", kRecords,
                editor / qt, editor, qt);
  }

 private:
  double TimeOf(const std::string& name) const {
    if (const auto median = medians_.find(name); median != medians_.end()) return median->second;
    if (const auto run = runs_.find(name); run != runs_.end()) return run->second;
    return 0;
  }

  std::map<std::string, double> runs_;
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  app::TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir folder;
  menu_path = QDir(folder.path()).filePath(QStringLiteral("mma_ucp"));
  const menu_testing::Bytes bytes = FullMenu();
  QFile file(menu_path);
  if (bytes.size() != menu::kMenuCapacity || !file.open(QIODevice::WriteOnly) ||
      file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size()) !=
          static_cast<qint64>(bytes.size())) {
    std::fprintf(stderr, "menu_bench: could not write %s\n", qPrintable(menu_path));
    return 1;
  }
  file.close();

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  return 0;
}
