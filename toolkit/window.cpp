#include "toolkit/window.h"
#include "toolkit/recent_files.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "toolkit/error_report.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace toolkit {
namespace {

// The frame last seen around a shown window. A window not shown yet assumes the same, so that
// it is sized and placed for its frame before the window manager says what its frame is.
QMargins& LastKnownFrame() {
  static QMargins frame;
  return frame;
}

QPointer<QAction>& Quit() {
  static QPointer<QAction> quit;
  return quit;
}

// Raised while the window sizes itself, so that the resize is not taken for the user's.
class SelfSizing {
 public:
  explicit SelfSizing(int& depth) : depth_(depth) { ++depth_; }
  ~SelfSizing() { --depth_; }
  SelfSizing(const SelfSizing&) = delete;
  SelfSizing& operator=(const SelfSizing&) = delete;

 private:
  int& depth_;
};

void KeepRecent(std::vector<int>& sizes, int size) {
  if (std::find(sizes.begin(), sizes.end(), size) != sizes.end()) return;
  sizes.push_back(size);
  constexpr std::size_t kKept = 32;
  if (sizes.size() > kKept) sizes.erase(sizes.begin());
}

bool Holds(const std::vector<int>& sizes, int size) {
  return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

QMargins MarginsOf(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                  frame.right() - client.right(), frame.bottom() - client.bottom());
}

QSize Extent(const QMargins& margins) {
  return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// A window is announced as a frame or a dialog by its role, with its title as its name; Qt's
// own interface for a plain widget reports a filler, which a screen reader does not announce.
class WindowAccessible : public QAccessibleWidget {
 public:
  explicit WindowAccessible(Window* window)
      : QAccessibleWidget(window, window->Role() == WindowRole::Dialog ? QAccessible::Dialog
                                                                       : QAccessible::Window) {}
};

QAccessibleInterface* WindowAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(Window::staticMetaObject.className())) return nullptr;
  auto* window = qobject_cast<Window*>(object);
  return window ? new WindowAccessible(window) : nullptr;
}

}  // namespace

void SetQuitCommand(QAction* quit) { Quit() = quit; }

QAction* QuitCommand() { return Quit(); }

Window::Window(const QString& name, const QString& caption) : QWidget(nullptr, Qt::Window) {
  static const bool factory_installed = [] {
    QAccessible::installFactory(WindowAccessibleFactory);
    return true;
  }();
  Q_UNUSED(factory_installed);
  setObjectName(name);
  setWindowTitle(caption);
}

// A width the user has just dragged the side panel to is kept, also when the program ends at
// once.
Window::~Window() {
  if (save_panel_width_ && save_panel_width_->isActive()) SavePanelWidth();
  // The program ends with the window open: it is kept as it was left.
  if (IsBuilt() && isVisible()) RememberGeometry();
}

void Window::EnsureBuilt() {
  if (IsBuilt()) return;
  BuildFrame();
  BuildContent();
}

// The scroll area around the client area, the splitter it shares with a side panel, and the
// window's own keys.
void Window::BuildFrame() {
  const QString name = objectName();
  // Made first: what the content then calls to reach its own frame finds it built.
  client_ = new QWidget;
  client_->setObjectName(name + QStringLiteral("Client"));
  // Content larger than the screen (a large font or scale factor) scrolls instead of running
  // off the screen; scroll bars show only then.
  scroll_ = new QScrollArea;
  scroll_->setObjectName(name + QStringLiteral("Scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidget(client_);
  scroll_->viewport()->installEventFilter(this);
  client_->installEventFilter(this);
  // The content scrolling down or no longer: the scroll bar beside it takes or gives width.
  connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
    ScheduleBalance();
    ScheduleUnstick();
  });
  body_ = new QSplitter(Qt::Horizontal, this);
  body_->setObjectName(name + QStringLiteral("Splitter"));
  body_->setChildrenCollapsible(false);
  body_->addWidget(scroll_);
  body_->setStretchFactor(0, 1);
  // A drag moves the splitter many times: its width is written once the drag has rested.
  save_panel_width_ = new QTimer(this);
  save_panel_width_->setSingleShot(true);
  save_panel_width_->setInterval(500);
  connect(save_panel_width_, &QTimer::timeout, this, [this] { SavePanelWidth(); });
  connect(body_, &QSplitter::splitterMoved, this, [this] {
    if (side_panel_ && !side_panel_->isHidden()) {
      // Dragged into the controls, the panel gives way; the width it keeps is the user's.
      panel_width_ = side_panel_->width();
      BalanceSidePanel();
      panel_width_ = side_panel_->width();
    }
    save_panel_width_->start();
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(body_, 1);

  // Ctrl+W closes (hides) the window, as closing it from its title bar does. The main window has
  // no such key: closing it quits, which Quit (Ctrl+Q) says.
  if (MainWindow() == this) return;
  auto* close_window = new QAction(QStringLiteral("&Close"), this);
  close_window->setObjectName(QStringLiteral("CloseWindow"));
  close_window->setShortcut(QKeySequence::Close);
  close_window->setShortcutContext(Qt::WindowShortcut);
  connect(close_window, &QAction::triggered, this, &QWidget::close);
  addAction(close_window);
}

QWidget* Window::Client() {
  EnsureBuilt();
  return client_;
}

void Window::setVisible(bool visible) {
  if (visible) EnsureBuilt();
  QWidget::setVisible(visible);
}

void Window::SetOuterSize(int width, int height) { outer_size_ = QSize(width, height); }

void Window::keyPressEvent(QKeyEvent* event) {
  // Escape reaches the window only when no control used it (an edit in progress cancels
  // first); then it closes every window but the main one, as it closes a dialog.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
      MainWindow() != this) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool Window::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (!IsBuilt()) return handled;
  const QEvent::Type type = event->type();
  if (type == QEvent::Resize && isVisible() && role_ != WindowRole::Dialog) {
    // A size the window did not give itself is the user's, kept from now on.
    if (self_sizing_ > 0 || settling_) {
      KeepRecent(own_widths_, width());
      KeepRecent(own_heights_, height());
    } else if (!isMaximized() && !isFullScreen() &&
               !(Holds(own_widths_, width()) && Holds(own_heights_, height()))) {
      user_size_ = size();
    }
    // The smallest height follows the width where the bar above the controls wraps; not while
    // the window manager still answers the window's first requests, whose sizes it may report
    // late and mixed.
    if (!settling_ && top_bar_ && !top_bar_->isHidden() && top_bar_->hasHeightForWidth()) {
      const SelfSizing sizing(self_sizing_);
      const int least = minimumSizeHint().height();
      if (least != minimumHeight()) setMinimumHeight(least);
    }
  }
  // A longer title (the file read) widens the window to show it where the screen has room.
  if (type == QEvent::WindowTitleChange && isVisible() && role_ != WindowRole::Dialog) {
    FitToContent();
  }
  // The window manager draws the frame some time after the window shows, and says so with no
  // event of its own: until then every event (a move, the first paint) looks for it, and later
  // every move and resize.
  if ((settling_ || type == QEvent::Move || type == QEvent::Resize) && isVisible() &&
      fitted_frame_) {
    const QMargins frame = MarginsOf(this);
    if (!frame.isNull()) {
      LastKnownFrame() = frame;
      // A window sized for another frame is sized again. Placed before its frame was known, a
      // window manager may have put the client area where the frame was asked for, the title bar
      // above the screen, or moved the window as it drew the frame: until the frame is known, all
      // of the window is brought onto the screen, and placed again where the frame changed.
      const bool first = settling_;
      settling_ = false;
      if (*fitted_frame_ != frame) {
        fitted_frame_ = frame;
        const SelfSizing sizing(self_sizing_);
        if (first) {
          ApplyOpeningSize();
          Place();
        } else {
          FitToContent();
        }
      } else if (first) {
        KeepOnScreen();
      }
    }
  }
  return handled;
}

void Window::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Minimised is not closed.
  if (!event->spontaneous() && IsBuilt()) RememberGeometry();
}

void Window::SetTitleButtons(TitleButtons buttons) {
  buttons_ = buttons;
  ApplyWindowFlags();
}

void Window::SetRole(WindowRole role) {
  role_ = role;
  ApplyWindowFlags();
}

void Window::ApplyWindowFlags() {
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (role_ == WindowRole::Dialog) {
    // The window type tells the window manager: a dialog gets no minimise or maximise
    // button, whatever it makes of the buttons asked for.
    flags |= Qt::Dialog;
  } else {
    flags |= Qt::Window;
    if (buttons_ != TitleButtons::CloseOnly) flags |= Qt::WindowMinimizeButtonHint;
    if (buttons_ == TitleButtons::MinimiseMaximiseClose) flags |= Qt::WindowMaximizeButtonHint;
  }
  setWindowFlags(flags);
}

void Window::FollowOpener() {
  if (role_ != WindowRole::Dialog) return;
  QWidget* opener = QApplication::activeWindow();
  if (!qobject_cast<Window*>(opener) || opener == this) opener = MainWindow();
  if (!opener || opener == this || !opener->isVisible()) return;
  winId();  // the platform window, which the link is set on
  if (QWindow* handle = windowHandle()) handle->setTransientParent(opener->windowHandle());
}

void Window::SetPlacement(Placement placement, QPoint screen_position) {
  placement_ = placement;
  screen_position_ = screen_position;
}

QMenuBar* Window::MenuBar() {
  EnsureBuilt();
  if (!menu_bar_) {
    menu_bar_ = new QMenuBar(this);
    menu_bar_->setObjectName(objectName() + QStringLiteral("MenuBar"));
#ifndef Q_OS_MACOS
    menu_bar_->setNativeMenuBar(false);
#endif
    layout()->setMenuBar(menu_bar_);
  }
  return menu_bar_;
}

void Window::AddAboutCommand(const WindowLinks& links, const QString& caption) {
  QAction* about = MenuBar()->addAction(caption);
  about->setObjectName(QStringLiteral("About1"));
  connect(about, &QAction::triggered, this,
          Guarded([&links] { ShowLinked(links.about, "About window"); }));
}

void Window::AddCloseAndQuit(QMenu* file) {
  EnsureBuilt();
  file->addSeparator();
  if (auto* close = findChild<QAction*>(QStringLiteral("CloseWindow"))) file->addAction(close);
  if (QAction* quit = QuitCommand()) file->addAction(quit);
}

void Window::AddSidePanel(QWidget* panel) {
  EnsureBuilt();
  side_panel_ = panel;
  body_->addWidget(panel);
  body_->setStretchFactor(body_->indexOf(panel), 0);
  panel->installEventFilter(this);
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
  if (watched == side_panel_) {
    if (event->type() == QEvent::ShowToParent) SidePanelShown();
    if (event->type() == QEvent::HideToParent) SidePanelHidden();
  }
  // The bar above the controls appeared, went, or changed its height (a list opened in it).
  if (watched == top_bar_ &&
      (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent ||
       (event->type() == QEvent::LayoutRequest && top_bar_->isVisible()))) {
    TopBarChanged();
  }
  if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize) {
    if (!fitting_) ClientWidthChanged(scroll_->viewport()->width());
    ScheduleBalance();
  }
  if (watched == client_ && event->type() == QEvent::LayoutRequest) ScheduleBalance();
  return QWidget::eventFilter(watched, event);
}

QVariant Window::LayoutPreference(const QString& key, const QVariant& fallback) const {
  return ProgramSettings()->value(objectName() + QLatin1Char('/') + key, fallback);
}

void Window::SetLayoutPreference(const QString& key, const QVariant& value) const {
  ProgramSettings()->setValue(objectName() + QLatin1Char('/') + key, value);
}

void Window::SetArrangement(std::function<bool(QSize room)> arrange) {
  arrange_ = std::move(arrange);
}

bool Window::ArrangeForScreen() {
  if (!arrange_ || !client_) return false;
  const QSize room = Room();
  // The menu bar, status bar and top bar above and below the client area, the side panel and
  // a scroll bar beside it.
  const int around = AroundClient(QSize(room.width(), 0), room.width()).height();
  const int beside = WithSidePanel(QSize(0, 0), true).width() + ScrollBarExtent();
  const bool changed = arrange_(QSize(room.width() - beside, room.height() - around));
  if (changed && client_->layout()) client_->layout()->activate();
  return changed;
}

void Window::FitToContent(Grow grow) {
  // The content's layouts take the change now, not when the event loop next comes by.
  if (client_->layout()) client_->layout()->activate();
  const SelfSizing sizing(self_sizing_);
  // Content arranged anew for the screen takes the width it now needs, also less.
  const bool rearranged = isVisible() && ArrangeForScreen();
  HoldMinimum();
  if (!isVisible() || role_ == WindowRole::Dialog) return;
  if (layout()) layout()->activate();
  const QSize room = Room();
  int wide = grow == Grow::kTaller ? width() : std::max(width(), WantedWidth());
  if (rearranged && !user_size_) wide = WantedWidth();
  int tall = HeightAt(std::min(wide, room.width()));
  if (tall > room.height()) {
    // The content scrolls down: the scroll bar takes its width beside the controls, where the
    // screen has it, not from them.
    const int bar = ScrollBarExtent();
    wide = std::max(wide, SidewaysFreeWidth(true));
    if (grow != Grow::kTaller) wide = std::max(wide, ContentSize().width() + bar);
  }
  wide = std::min(wide, room.width());
  // As tall as the content, so that no band is left below it when it shrinks; a height the
  // user gave the window stays where the content needs less.
  tall = HeightAt(wide);
  if (user_size_) tall = std::max(tall, user_size_->height());
  const int before = width();
  ResizeTo(OnScreen(QSize(wide, tall)));
  HoldMinimum();
  // Wider or narrower about its middle, so that a window placed in the middle stays there.
  if (width() != before) move(x() - (width() - before) / 2, y());
  KeepOnScreen();
  ScheduleBalance();
  ScheduleUnstick();
}

void Window::ResizeTo(QSize size) {
  // Kept as the window's own before the window manager answers, which it may do late.
  KeepRecent(own_widths_, size.width());
  KeepRecent(own_heights_, size.height());
  resize(size);
  KeepRecent(own_widths_, width());
  KeepRecent(own_heights_, height());
}

void Window::HoldMinimum() {
  const QSize least = minimumSizeHint();
  setMinimumSize(isVisible() ? least.boundedTo(size()) : least);
}

int Window::SidewaysFreeWidth(bool scrolls_down) const {
  int controls = client_->minimumSizeHint().width();
  if (scrolls_down) controls += ScrollBarExtent();
  return AroundClient(WithSidePanel(QSize(controls, 0), true)).width();
}

void Window::ScheduleUnstick() {
  if (unstick_pending_) return;
  unstick_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    unstick_pending_ = false;
    UnstickScrollBar();
  });
}

// A scroll area keeps a scroll bar it shows while the content, narrower beside it, is taller
// than the area, though all of it fits without the bar: shown once, the bar would stay.
void Window::UnstickScrollBar() {
  const QScrollBar* down = scroll_->verticalScrollBar();
  if (!isVisible() || !down->isVisibleTo(scroll_) || !client_->hasHeightForWidth()) return;
  const QScrollBar* across = scroll_->horizontalScrollBar();
  const int height = scroll_->height() - (across->isVisibleTo(scroll_) ? across->height() : 0);
  const int need =
      std::max(client_->minimumSizeHint().height(), client_->heightForWidth(scroll_->width()));
  if (need > height || client_->minimumSizeHint().width() > scroll_->width()) return;
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void Window::ScheduleBalance() {
  if (balance_pending_ || !side_panel_ || side_panel_->isHidden()) return;
  balance_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    balance_pending_ = false;
    BalanceSidePanel();
  });
}

int Window::ClientWidthWanted() const { return client_->minimumSizeHint().width(); }

void Window::BalanceSidePanel() {
  if (!side_panel_ || side_panel_->isHidden() || !isVisible()) return;
  const int handle = body_->handleWidth();
  const int total = body_->width();
  const int least = side_panel_->minimumSizeHint().width();
  // The width the controls want, and the scroll bar beside them where they scroll down; where
  // that leaves the panel less than its smallest width, the controls' own smallest width.
  // Whether they scroll down is measured, not read off the scroll bar, which shows a moment
  // after the content grew.
  const int extent = ScrollBarExtent();
  const auto bar_beside = [&](int width) {
    int tall = client_->minimumSizeHint().height();
    if (client_->hasHeightForWidth()) {
      tall = std::max(tall, client_->heightForWidth(std::max(1, width - extent)));
    }
    return tall > scroll_->height() ? extent : 0;
  };
  int need = std::max(ClientWidthWanted(), client_->minimumSizeHint().width());
  need += bar_beside(need);
  if (total - handle - need < least) {
    need = client_->minimumSizeHint().width();
    need += bar_beside(need);
  }
  const int panel = std::clamp(total - handle - need, least, std::max(least, SavedPanelWidth()));
  if (panel == side_panel_->width()) return;
  body_->setSizes({total - handle - panel, panel});
  // Text that wraps beside the panel is as tall as the width it has now.
  if (client_->hasHeightForWidth()) FitToContent(Grow::kTaller);
}

int Window::SavedPanelWidth() const {
  const int saved =
      panel_width_ > 0 ? panel_width_ : LayoutPreference(QStringLiteral("SidePanelWidth")).toInt();
  return std::max(saved > 0 ? saved : side_panel_->sizeHint().width(),
                  side_panel_->minimumSizeHint().width());
}

void Window::SavePanelWidth() {
  save_panel_width_->stop();
  if (panel_width_ > 0) SetLayoutPreference(QStringLiteral("SidePanelWidth"), panel_width_);
}

// The panel takes its width beside the controls: the window grows by it as far as the screen
// allows, and the controls keep at least their own smallest width; what is still missing the
// panel gives up, down to its own smallest width.
void Window::SidePanelShown() {
  {
    const QScopedValueRollback<bool> fitting(fitting_, true);
    FitSidePanel();
  }
  ClientWidthChanged(scroll_->viewport()->width());
  ScheduleBalance();
}

void Window::FitSidePanel() {
  const SelfSizing sizing(self_sizing_);
  const int controls = width();
  HoldMinimum();
  if (!isVisible()) return;  // shown with the window, whose opening size holds it
  const int handle = body_->handleWidth();
  const int room = AvailableArea().width() - Extent(FrameMargins()).width();
  const int panel = SavedPanelWidth();
  const int wanted = std::max(controls, std::min(controls + handle + panel, room));
  width_before_panel_ = controls;
  ResizeTo(QSize(wanted, height()));
  HoldMinimum();
  KeepOnScreen();
  body_->setSizes({wanted - handle - panel, panel});
  BalanceSidePanel();
  // Content whose height follows its width (text that wraps) grows taller beside the panel: the
  // window grows with it where the screen has room, so that it need not scroll.
  FitToContent(Grow::kTaller);
}

// Hidden, the panel gives its width back, and the height the controls took beside it.
void Window::SidePanelHidden() {
  if (save_panel_width_->isActive()) SavePanelWidth();
  {
    const QScopedValueRollback<bool> fitting(fitting_, true);
    const SelfSizing sizing(self_sizing_);
    HoldMinimum();
    if (isVisible() && width_before_panel_ > 0) {
      ResizeTo(QSize(std::max(width_before_panel_, minimumWidth()), height()));
    }
    width_before_panel_ = 0;
  }
  ClientWidthChanged(scroll_->viewport()->width());
  if (isVisible()) FitToContent(Grow::kTaller);
}

void Window::AddTopBar(QWidget* bar) {
  EnsureBuilt();
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertWidget(layout->indexOf(body_), bar);
  top_bar_ = bar;
  bar->installEventFilter(this);
}

void Window::TopBarChanged() {
  if (layout()) layout()->activate();
  FitToContent();
}

QStatusBar* Window::StatusBar() {
  EnsureBuilt();
  if (!status_bar_) {
    status_bar_ = new QStatusBar(this);
    status_bar_->setObjectName(QStringLiteral("StatusBar1"));
    status_bar_->setSizeGripEnabled(false);
    layout()->addWidget(status_bar_);
  }
  return status_bar_;
}

std::string Window::WindowName() const { return objectName().toStdString(); }

bool Window::IsShown() const { return isVisible(); }

void Window::MakeVisible() {
  EnsureBuilt();
  FollowOpener();
  const SelfSizing sizing(self_sizing_);
  settling_ = true;
  if (!placed_) {
    RestoreGeometry();
    // Sized for the screen it opens on, before it shows there.
    if (QScreen* target = TargetScreen()) setScreen(target);
    ApplyOpeningSize();
    Place();
  }
  show();
  if (!placed_) {
    // Some platforms know the frame as soon as the window shows; on others it comes later, and
    // the window is fitted again then (see event()).
    ApplyOpeningSize();
    Place();
    placed_ = true;
  } else {
    // Shown again, perhaps after the screens changed or the window was moved while hidden.
    KeepOnScreen();
  }
  fitted_frame_ = FrameMargins();
  // Where the frame is known already, the window is settled.
  if (!MarginsOf(this).isNull()) settling_ = false;
  FocusFirstControl();
}

void Window::RestoreGeometry() {
  const QVariant position = LayoutPreference(QStringLiteral("Position"));
  // Only onto a screen that is there now.
  if (position.canConvert<QPoint>() && QGuiApplication::screenAt(position.toPoint())) {
    remembered_position_ = position.toPoint();
  }
  const QVariant size = LayoutPreference(QStringLiteral("Size"));
  if (role_ != WindowRole::Dialog && size.canConvert<QSize>() && size.toSize().isValid()) {
    user_size_ = size.toSize();
  }
}

void Window::RememberGeometry() const {
  if (!placed_) return;
  SetLayoutPreference(QStringLiteral("Position"), pos());
  if (!user_size_) return;
  // The size without the side panel, which opens closed.
  QSize size = *user_size_;
  if (side_panel_ && !side_panel_->isHidden()) {
    size.rwidth() -= side_panel_->width() + body_->handleWidth();
  }
  SetLayoutPreference(QStringLiteral("Size"), size);
}

void Window::RunShowStep() { FormShow(); }

void Window::BringToFront() {
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  raise();
  activateWindow();
}

// The control in focus as the window opens, shown as focused: the one focused when it was
// last open, else the first that Tab reaches.
void Window::FocusFirstControl() {
  QWidget* target = focusWidget();
  if (!target || !target->isVisibleTo(this) || !target->isEnabled()) {
    target = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
      if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) {
        target = w;
        break;
      }
    }
  }
  if (!target) return;
  // As after a Tab: the style draws the focus, which it leaves out after a mouse click.
  setAttribute(Qt::WA_KeyboardFocusChange);
  target->setFocus(Qt::TabFocusReason);
}

QMargins Window::FrameMargins() const {
  if (isVisible()) {
    const QMargins own = MarginsOf(this);
    if (!own.isNull()) return own;
  }
  return LastKnownFrame();
}

// The window's size for a client area of `client`, with its menu bar, status bar and top bar.
QSize Window::AroundClient(QSize client, int bar_width) const {
  if (menu_bar_) {
    client.setWidth(std::max(client.width(), menu_bar_->minimumSizeHint().width()));
    client.rheight() += menu_bar_->sizeHint().height();
  }
  if (status_bar_) client.rheight() += status_bar_->sizeHint().height();
  client.rheight() += TopBarHeight(std::max(client.width(), bar_width));
  return client;
}

// The client area's size with the side panel beside it, when the panel is shown.
QSize Window::WithSidePanel(QSize size, bool minimum) const {
  if (!side_panel_ || side_panel_->isHidden()) return size;
  const QSize panel = minimum ? side_panel_->minimumSizeHint()
                              : QSize(SavedPanelWidth(), side_panel_->sizeHint().height());
  return QSize(size.width() + body_->handleWidth() + panel.width(),
               std::max(size.height(), panel.height()));
}

// At most the screen's free area less the frame: the content scrolls beyond that.
QSize Window::OnScreen(QSize size) const {
  const QRect area = AvailableArea();
  if (!area.isValid()) return size;
  return size.boundedTo(area.size() - Extent(FrameMargins()));
}

// The size that shows all of the client area (the scroll area's own hint is capped), and the
// smallest that shows it unclipped, both within the screen.
QSize Window::sizeHint() const {
  if (!IsBuilt()) return QWidget::sizeHint();
  return OnScreen(ContentSize());
}

QSize Window::ContentSize() const {
  const int width =
      AroundClient(WithSidePanel(client_->sizeHint().expandedTo(client_->minimumSizeHint()), false))
          .width();
  return QSize(width, HeightAt(width));
}

int Window::HeightBesideTopBar() const { return HeightAt(width()) - TopBarHeight(width()); }

int Window::TopBarHeight(int across) const {
  if (!top_bar_ || top_bar_->isHidden()) return 0;
  return top_bar_->hasHeightForWidth() ? top_bar_->heightForWidth(across)
                                       : top_bar_->sizeHint().height();
}

int Window::RoomHeight() const { return Room().height(); }

QSize Window::Room() const { return OnScreen(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)); }

int Window::ScrollBarExtent() const {
  return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
}

int Window::HeightAt(int width) const {
  // The side panel as wide as it stands, where it is shown; else as wide as it wants to be.
  const int beside = side_panel_ && side_panel_->isVisible()
                         ? body_->handleWidth() + side_panel_->width()
                         : WithSidePanel(QSize(0, 0), false).width();
  const int client_width = std::max(0, width - beside);
  int client = client_->sizeHint().expandedTo(client_->minimumSizeHint()).height();
  if (client_->hasHeightForWidth()) {
    client = std::max(client, client_->heightForWidth(client_width));
  }
  return AroundClient(WithSidePanel(QSize(client_width, client), false)).height();
}

QSize Window::minimumSizeHint() const {
  if (!IsBuilt()) return QWidget::minimumSizeHint();
  // The bar above the controls wraps its text: it needs the height it has at the window's
  // width, not the many lines it would take at the controls' smallest width (see event()).
  return SmallestAt(isVisible() ? width() : ContentSize().width());
}

QSize Window::SmallestAt(int width) const {
  QSize client = client_->minimumSizeHint();
  // Content that grows taller as it narrows (text that wraps) scrolls down at its smallest
  // width: the scroll bar then takes its room beside the content, not from it.
  // Its smallest height is what it needs at the width the window has, not at its narrowest,
  // where it would hold the window taller than a wide window needs.
  if (client_->hasHeightForWidth()) {
    const int bar = ScrollBarExtent();
    const int across = width - WithSidePanel(QSize(0, 0), true).width() - bar;
    if (across > client.width()) {
      client.setHeight(std::min(client.height(), client_->heightForWidth(across)));
    }
    client.rwidth() += bar;
  }
  return OnScreen(AroundClient(WithSidePanel(client, true), width));
}

// The screen a window opens on: the main window's for a window placed over it, else the one
// holding its position, else the primary screen.
QScreen* Window::TargetScreen() const {
  if (remembered_position_) {
    if (QScreen* at = QGuiApplication::screenAt(*remembered_position_)) return at;
  }
  if (placement_ == Placement::CentreOverMainWindow) {
    const QWidget* main = MainWindow();
    if (main && main != this && main->isVisible() && main->screen()) return main->screen();
  }
  if (placement_ == Placement::AtScreenPosition) {
    if (QScreen* at = QGuiApplication::screenAt(screen_position_)) return at;
  }
  return QGuiApplication::primaryScreen();
}

QRect Window::AvailableArea() const {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// The layout's size hint, at least the documented width, never larger than the screen less the
// frame: a window whose content does not fit scrolls it. A dialog keeps that size: it has
// nothing to show in more room, and a window manager offers to maximise any window that can
// be resized.
void Window::ApplyOpeningSize() {
  const SelfSizing sizing(self_sizing_);
  ArrangeForScreen();
  if (role_ == WindowRole::Dialog) {
    setFixedSize(OpeningSize());
    return;
  }
  QSize opening = OpeningSize();
  // The size the user left the window at, where it still shows the controls unclipped.
  if (user_size_) opening = OnScreen(user_size_->expandedTo(SmallestAt(user_size_->width())));
  setMinimumSize(SmallestAt(opening.width()).boundedTo(opening));
  ResizeTo(opening);
}

int Window::WantedWidth() const {
  const QSize frame = Extent(FrameMargins());
  int width = ContentSize().width();
  // The documented width is the least a window opens at; its height is always its content's,
  // so that no window opens with an empty band or an empty list taller than its rows.
  if (outer_size_) width = std::max(width, outer_size_->width() - frame.width());
  // Wide enough for the title beside the title bar's buttons. Window managers often draw the
  // title in bold, up to about a seventh wider than the window's font: measured in that font with
  // room to spare, so that no bold face is loaded only to measure it.
  QString title = windowTitle();
  title.remove(QStringLiteral("[*]"));
  const QFontMetrics title_metrics(font());
  return std::max(width,
                  title_metrics.horizontalAdvance(title) * 5 / 4 + title_metrics.height() * 8);
}

QSize Window::OpeningSize() const {
  const QSize room = Room();
  const int width = WantedWidth();
  // Text that wraps, in the controls or in the bar above them, is as tall as it is at the width
  // the window opens at.
  QSize size(width, HeightAt(std::min(width, room.width())));
  // Where one side does not fit, its scroll bar takes room from the other side, which would
  // then scroll too.
  const int bar = ScrollBarExtent();
  if (size.height() > room.height()) size.rwidth() += bar;
  if (size.width() > room.width()) size.rheight() += bar;
  return size.boundedTo(room);
}

void Window::Place() {
  const QSize outer = size() + Extent(FrameMargins());
  QPoint top_left;
  if (remembered_position_) {
    move(*remembered_position_);
    KeepOnScreen();
    return;
  }
  switch (placement_) {
    case Placement::AtScreenPosition:
      top_left = screen_position_;
      break;
    case Placement::CentreOverMainWindow: {
      QWidget* main = MainWindow();
      if (main && main != this && main->isVisible()) {
        top_left = main->frameGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
        break;
      }
      [[fallthrough]];
    }
    case Placement::CentreOnDesktop: {
      const QRect area = AvailableArea();
      if (!area.isValid()) return;
      top_left = area.center() - QPoint(outer.width() / 2, outer.height() / 2);
      break;
    }
  }
  move(top_left);
  KeepOnScreen();
}

// The whole window, frame included, on its screen's free area: the title bar stays reachable.
void Window::KeepOnScreen() {
  const QRect area = AvailableArea();
  if (!area.isValid()) return;
  const QSize outer = size() + Extent(FrameMargins());
  QPoint top_left = pos();
  top_left.setX(std::clamp(top_left.x(), area.left(),
                           std::max(area.left(), area.right() + 1 - outer.width())));
  top_left.setY(std::clamp(top_left.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - outer.height())));
  if (top_left != pos()) {
    const SelfSizing sizing(self_sizing_);
    move(top_left);
  }
}

void ShowForm(Window& window) { ShowWindow(window); }

void ShowLinked(Window* window, const char* what) {
  if (!window) throw std::logic_error(std::string("The ") + what + " was not created");
  ShowWindow(*window);
}

QWidget* MainWindow() { return dynamic_cast<QWidget*>(Windows().MainWindow()); }

QStringList DroppedFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    files << url.toLocalFile();
  }
  return files;
}

}  // namespace toolkit
