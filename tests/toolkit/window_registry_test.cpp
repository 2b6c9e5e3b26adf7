/*
 * Tests the steps taken to show a window and the registry that holds windows. A fake window keeps
 * a visible flag and writes its calls to a log, so comparing the log checks both which steps ran
 * and their order.
 */
#include "toolkit/window_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FakeWindow : public toolkit::ManagedWindow {
 public:
  FakeWindow(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  std::string WindowName() const override { return name_; }
  bool IsShown() const override { return shown; }
  void MakeVisible() override {
    shown = true;
    log_.push_back(name_ + " visible");
  }
  void RunShowStep() override { log_.push_back(name_ + " show step"); }
  void BringToFront() override { log_.push_back(name_ + " front"); }
  // Adds nothing to the log, so the expected list holds only what ShowWindow caused.
  void Close() { shown = false; }

  bool shown = false;

 private:
  std::string name_;
  // A reference, so windows can share one log in call order; the vector must outlive them.
  std::vector<std::string>& log_;
};

TEST(ShowRule, ShowStepRunsOncePerMoveFromHiddenToVisible) {
  std::vector<std::string> log;
  FakeWindow editor("Form3", log);
  toolkit::ShowWindow(editor);
  toolkit::ShowWindow(editor);
  editor.Close();
  toolkit::ShowWindow(editor);
  const std::vector<std::string> expected{
      "Form3 visible", "Form3 show step", "Form3 front",  // shown from hidden
      "Form3 front",                                      // already visible: only raised
      "Form3 visible", "Form3 show step", "Form3 front",  // closed, then shown again
  };
  EXPECT_EQ(log, expected);
}

TEST(WindowRegistry, KeepsCreationOrderAndFindsByName) {
  std::vector<std::string> log;
  FakeWindow main("Form1", log), about("Form4", log);
  toolkit::WindowRegistry registry;
  EXPECT_EQ(registry.MainWindow(), nullptr);
  registry.Add(main);
  registry.Add(about);
  // The first window added is the main one; before that the result is null.
  EXPECT_EQ(registry.MainWindow(), &main);
  EXPECT_EQ(registry.Find("Form4"), &about);
  EXPECT_EQ(registry.Find("Form9"), nullptr);
  registry.Clear();
  EXPECT_TRUE(registry.Windows().empty());
}

}  // namespace
