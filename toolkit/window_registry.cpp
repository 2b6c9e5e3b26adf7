/*
 * Shows windows and finds them by name through one shared list of unowned pointers.
 */
#include "toolkit/window_registry.h"

namespace toolkit {

void ShowWindow(ManagedWindow& window) {
  if (!window.IsShown()) {
    window.MakeVisible();
    window.RunShowStep();
  }
  window.BringToFront();
}

// Keeps only the address, so the window must outlive its entry.
void WindowRegistry::Add(ManagedWindow& window) { windows_.push_back(&window); }

void WindowRegistry::Clear() { windows_.clear(); }

ManagedWindow* WindowRegistry::Find(const std::string& name) const {
  for (ManagedWindow* window : windows_) {
    // Where names repeat, the earliest added wins.
    if (window->WindowName() == name) return window;
  }
  return nullptr;
}

WindowRegistry& Windows() {
  // Constructed on the first call, then shared by every caller.
  static WindowRegistry registry;
  return registry;
}

}  // namespace toolkit
