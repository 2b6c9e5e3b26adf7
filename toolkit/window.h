#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <optional>

#include "toolkit/window_registry.h"

class QHBoxLayout;
class QMimeData;
class QMenuBar;
class QScrollArea;
class QStatusBar;

namespace toolkit {

class Window;

// The windows that other windows show, filled in by start-up as it creates them: a window
// created before the one it shows holds this and looks the window up when the user asks.
struct WindowLinks {
  Window* about = nullptr;
  Window* bit_dialog = nullptr;
};

enum class TitleButtons { MinimiseMaximiseClose, MinimiseClose, CloseOnly };

enum class Placement { CentreOnDesktop, CentreOverMainWindow, AtScreenPosition };

// A top-level window of the program: created once at start-up, hidden until shown through
// the show rule, hidden again when closed. Controls stand in the client area at the
// positions the window's layout gives; the menu bar and status bar, where a window has them,
// stand above and below it.
//
// The window object, with its settings and whatever model it holds, exists from start-up;
// its controls are built the first time they are needed (before it first shows, or when a
// command reaches it), so that starting the program builds only what the main window shows.
class Window : public QWidget, public ManagedWindow {
  Q_OBJECT

 public:
  Window(const QString& name, const QString& caption);

  // Builds the controls unless they are built already.
  void EnsureBuilt();
  bool IsBuilt() const { return client_ != nullptr; }
  // However the window is shown, its controls are there first.
  void setVisible(bool visible) override;

  // The documented outer size, frame included: the window opens at least this large, or at
  // its layout's size hint where that is larger, and never larger than the screen.
  void SetOuterSize(int width, int height);
  void SetTitleButtons(TitleButtons buttons);
  // Applied when the window is first shown.
  void SetPlacement(Placement placement, QPoint screen_position = {});

  QMenuBar* MenuBar();
  // "About" as a command on the menu bar itself (About1), showing the shared About window.
  void AddAboutCommand(const WindowLinks& links, const QString& caption = QStringLiteral("&About"));
  QStatusBar* StatusBar();
  // A panel beside the client area, such as the list of changes.
  void AddSidePanel(QWidget* panel);
  // A bar across the window above the client area and its side panel, such as the checks.
  void AddTopBar(QWidget* bar);
  // The client area; builds the controls first.
  QWidget* Client();

  // Sized for the client area's layout, within the screen.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  std::string WindowName() const override;
  bool IsShown() const override;
  void MakeVisible() override;
  void RunShowStep() override;
  void BringToFront() override;

 protected:
  // Makes the window's menus and controls; runs once, from EnsureBuilt.
  virtual void BuildContent() {}
  // Runs each time the window goes from hidden to visible.
  virtual void FormShow() {}
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QSize AroundClient(QSize client) const;
  QSize OnScreen(QSize size) const;
  QRect AvailableArea() const;
  void ApplyOpeningSize();
  void Place();
  void BuildFrame();

  QWidget* client_ = nullptr;  // made first as the controls are built
  QScrollArea* scroll_ = nullptr;
  QHBoxLayout* body_ = nullptr;
  QMenuBar* menu_bar_ = nullptr;
  QStatusBar* status_bar_ = nullptr;
  std::optional<QSize> outer_size_;
  Placement placement_ = Placement::CentreOverMainWindow;
  QPoint screen_position_;
  bool placed_ = false;
};

// Shows a window by the show rule.
void ShowForm(Window& window);

// Shows a linked window by the show rule. A link start-up has not filled in is a fault of
// the program and is reported, never skipped in silence.
void ShowLinked(Window* window, const char* what);

// The program's main window, the first window created.
QWidget* MainWindow();

// The local files a drag carries; empty when it carries anything else.
QStringList DroppedFiles(const QMimeData* data);

}  // namespace toolkit
