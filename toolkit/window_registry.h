#pragma once

#include <string>
#include <vector>

namespace toolkit {

// What the show rule needs of a window; the toolkit's forms implement it, tests use fakes.
class ManagedWindow {
 public:
  virtual ~ManagedWindow() = default;
  virtual std::string WindowName() const = 0;
  virtual bool IsShown() const = 0;
  virtual void MakeVisible() = 0;
  virtual void RunShowStep() = 0;
  virtual void BringToFront() = 0;
};

// The one show rule: a hidden window becomes visible, runs its show step and comes to the
// front; a visible one only comes to the front.
void ShowWindow(ManagedWindow& window);

// The application's windows in creation order; the first is the main window.
class WindowRegistry {
 public:
  void Add(ManagedWindow& window);
  void Clear();
  const std::vector<ManagedWindow*>& Windows() const { return windows_; }
  ManagedWindow* Find(const std::string& name) const;
  ManagedWindow* MainWindow() const { return windows_.empty() ? nullptr : windows_.front(); }

 private:
  std::vector<ManagedWindow*> windows_;
};

// The registry of the running program.
WindowRegistry& Windows();

}  // namespace toolkit
