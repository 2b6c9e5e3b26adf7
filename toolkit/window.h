#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "toolkit/window_registry.h"

class QAction;
class QMenu;
class QMimeData;
class QMenuBar;
class QScreen;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTimer;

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

// What a screen reader announces the window as: a frame (the main window and the editors) or
// a dialog.
enum class WindowRole { Frame, Dialog };

// Quit, as every window offers it: one command for the whole program, with its key, made by
// the main window, which decides whether the program may end.
void SetQuitCommand(QAction* quit);
QAction* QuitCommand();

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
  ~Window() override;

  // Builds the controls unless they are built already.
  void EnsureBuilt();
  bool IsBuilt() const { return client_ != nullptr; }
  // However the window is shown, its controls are there first.
  void setVisible(bool visible) override;

  // The documented outer size, frame included. A window opens at its layout's size hint, at
  // least the documented width, never larger than the screen less the window's frame; its
  // height is its content's.
  void SetOuterSize(int width, int height);
  // The buttons of the title bar; a dialog has Close only, whatever is asked.
  void SetTitleButtons(TitleButtons buttons);
  // Applied when the window is first shown.
  void SetPlacement(Placement placement, QPoint screen_position = {});
  // A dialog is one to the window manager too: no minimise or maximise, kept above the window
  // it was opened from.
  void SetRole(WindowRole role);
  WindowRole Role() const { return role_; }

  QMenuBar* MenuBar();
  // "About" as a command on the menu bar itself (About1), showing the shared About window.
  void AddAboutCommand(const WindowLinks& links, const QString& caption = QStringLiteral("&About"));
  QStatusBar* StatusBar();
  // A panel beside the client area, such as the list of changes, behind a splitter the user
  // can drag. Shown, it widens the window by its width where the screen has room, and gives
  // that room back when hidden; its width is kept as the window's layout preference.
  void AddSidePanel(QWidget* panel);
  // A bar across the window above the client area and its side panel, such as the checks.
  void AddTopBar(QWidget* bar);
  // Close (Ctrl+W) and Quit (Ctrl+Q) at the end of a File menu.
  void AddCloseAndQuit(QMenu* file);

  // A layout preference of this window (a splitter's place, a pane folded away), kept in the
  // platform's settings store under the program's name; nothing else is kept there.
  QVariant LayoutPreference(const QString& key, const QVariant& fallback = {}) const;
  void SetLayoutPreference(const QString& key, const QVariant& value) const;
  // After the content's own size changed: the window's smallest size follows it, and the
  // window takes the size that shows all of it where the screen has room: wider where it needs
  // more width (never narrower), as tall as the content, or as the user left it where that is
  // taller. kTaller keeps the width, for content arranged for the width the window has.
  enum class Grow { kWiderAndTaller, kTaller };
  void FitToContent(Grow grow = Grow::kWiderAndTaller);
  // Content that can stand lower and wider (frames in more columns) is told the room its client
  // area has on the screen, and arranges itself for it: in its own arrangement where that fits,
  // else as low as the room's width allows. `arrange` says whether the arrangement changed.
  void SetArrangement(std::function<bool(QSize room)> arrange);
  // The height the window's content needs besides the bar above it, at the window's width,
  // and the most the screen gives the window: what a bar can size itself against.
  int HeightBesideTopBar() const;
  int RoomHeight() const;
  // The size the user gave the window by hand, kept between sessions; none while the window
  // follows its content.
  std::optional<QSize> UserSize() const { return user_size_; }
  // The client area; builds the controls first.
  QWidget* Client();

  // Sized for the client area's layout and the side panel, within the screen less the frame.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The frame the window manager draws around the window: as it is, once known, else as it
  // was around another window.
  QMargins FrameMargins() const;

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
  // The width the client area has in view changed (the window or its side panel resized, a
  // scroll bar came or went): content that can be arranged narrower may rearrange itself.
  virtual void ClientWidthChanged(int /*width*/) {}
  // The width the content would have before a side panel takes room from it: more than its
  // smallest where it can stand wider (a pane beside its rows rather than below them).
  virtual int ClientWidthWanted() const;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  // Closed, the window keeps its place and the size the user gave it for the next time.
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The most the screen gives the window, frame aside, and the width of a scroll bar beside
  // the client area.
  QSize Room() const;
  int ScrollBarExtent() const;
  // The height of the bar above the client area at that width; none where it is hidden.
  int TopBarHeight(int across) const;
  // The window's size for a client area of `client`, the bar above it measured at `bar_width`
  // where that is wider.
  QSize AroundClient(QSize client, int bar_width = 0) const;
  QSize WithSidePanel(QSize size, bool minimum) const;
  QSize OnScreen(QSize size) const;
  // The size that shows all of the client area and the side panel, screen or no screen.
  QSize ContentSize() const;
  // The height that shows all of the content in a window `width` wide: what wraps (the checks,
  // a caption) is measured at that width.
  int HeightAt(int width) const;
  // The smallest size that shows the content unclipped, the bar above it measured at `width`.
  QSize SmallestAt(int width) const;
  // Arranges the content for the screen (see SetArrangement); true when it changed.
  bool ArrangeForScreen();
  // Resizes the window as its own doing, not the user's.
  void ResizeTo(QSize size);
  // The smallest size the content needs, as the window's minimum; never above the size the
  // window has: a minimum raised past it has the window manager resize the window, late and in
  // its own order, where the window grows by its own resize instead.
  void HoldMinimum();
  // The width the window wants: its content's, at least the documented width and the title's.
  int WantedWidth() const;
  // The least width at which the controls do not scroll sideways, a scroll bar beside them
  // where `scrolls_down`.
  int SidewaysFreeWidth(bool scrolls_down) const;
  QScreen* TargetScreen() const;
  QRect AvailableArea() const;
  void ApplyOpeningSize();
  // The size that shows all of the window's content, within the screen, with scroll bars where
  // it does not fit.
  QSize OpeningSize() const;
  // The bar above the client area appeared or went: the window grows to keep its controls in
  // view where the screen has room.
  void TopBarChanged();
  void Place();
  void KeepOnScreen();
  void FocusFirstControl();
  void ApplyWindowFlags();
  // A dialog stays above the window it was opened from, as the window manager keeps it.
  void FollowOpener();
  void BuildFrame();
  void SidePanelShown();
  void FitSidePanel();
  void SidePanelHidden();
  // The side panel gives way where the controls need the width, down to its own smallest width,
  // and takes back what they leave, up to the width it wants; run once the layouts have settled.
  void ScheduleBalance();
  void BalanceSidePanel();
  // Takes a vertical scroll bar away that the content, at the width it would have without it,
  // does not need; run once the layouts have settled.
  void ScheduleUnstick();
  void UnstickScrollBar();
  // The place and the user's size kept from an earlier session.
  void RestoreGeometry();
  void RememberGeometry() const;
  int SavedPanelWidth() const;
  void SavePanelWidth();

  QWidget* client_ = nullptr;  // made first as the controls are built
  QScrollArea* scroll_ = nullptr;
  QSplitter* body_ = nullptr;
  QWidget* side_panel_ = nullptr;
  QWidget* top_bar_ = nullptr;
  QMenuBar* menu_bar_ = nullptr;
  QStatusBar* status_bar_ = nullptr;
  std::optional<QSize> outer_size_;
  Placement placement_ = Placement::CentreOverMainWindow;
  QPoint screen_position_;
  WindowRole role_ = WindowRole::Frame;
  TitleButtons buttons_ = TitleButtons::MinimiseMaximiseClose;
  bool placed_ = false;
  // From the first showing until the window manager has drawn the frame: the window is sized and
  // placed again for the frame it gets, and kept on the screen whatever the manager does first.
  bool settling_ = false;
  // Above zero while the window sizes itself: a resize then is the window's, not the user's.
  int self_sizing_ = 0;
  std::optional<QSize> user_size_;
  // The widths and heights the window gave itself lately. A window manager may answer a request
  // late, or two requests at once: a size made of them is still the window's own.
  std::vector<int> own_widths_;
  std::vector<int> own_heights_;
  std::optional<QPoint> remembered_position_;  // where an earlier session left it
  bool balance_pending_ = false;
  bool unstick_pending_ = false;
  std::function<bool(QSize)> arrange_;
  // While the window resizes itself in several steps, the client's width is told once, as it
  // ends up, not at each step.
  bool fitting_ = false;
  // The frame assumed when the window was last sized and placed; once the window manager
  // gives the real one, a different frame sizes and places the window again.
  std::optional<QMargins> fitted_frame_;
  int width_before_panel_ = 0;  // given back when the side panel is hidden
  int panel_width_ = 0;         // as the user left it, 0 before any drag
  QTimer* save_panel_width_ = nullptr;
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
