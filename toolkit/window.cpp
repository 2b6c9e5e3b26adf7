#include "toolkit/window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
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

QMargins MarginsOf(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                  frame.right() - client.right(), frame.bottom() - client.bottom());
}

QSize Extent(const QMargins& margins) {
  return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// Where the layout preferences live: the platform's settings store, under the program's name.
std::unique_ptr<QSettings> LayoutSettings() {
  const QString name = QCoreApplication::applicationName();
  return std::make_unique<QSettings>(name, name);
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
    if (side_panel_ && !side_panel_->isHidden()) panel_width_ = side_panel_->width();
    save_panel_width_->start();
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(body_, 1);

  // Ctrl+W closes (hides) the window, as closing it from its title bar does.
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
  // The smallest height follows the width where the bar above the controls wraps.
  if (event->type() == QEvent::Resize && IsBuilt() && isVisible() && role_ != WindowRole::Dialog &&
      top_bar_ && !top_bar_->isHidden() && top_bar_->hasHeightForWidth()) {
    const int least = minimumSizeHint().height();
    if (least != minimumHeight()) setMinimumHeight(least);
  }
  // The window manager draws the frame some time after the window shows, and says so with no
  // event of its own: until then, every event (a move, the first paint) looks for it.
  const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
  if ((moved || fitted_frame_) && isVisible()) {
    const QMargins frame = MarginsOf(this);
    if (!frame.isNull()) {
      LastKnownFrame() = frame;
      // A window sized for another frame is sized again. Placed before its frame was known, a
      // window manager may have put the client area where the frame was asked for, the title bar
      // above the screen: once the frame is known, all of the window is brought onto the screen.
      const bool first = fitted_frame_.has_value();
      const bool refit = first && *fitted_frame_ != frame;
      fitted_frame_.reset();
      if (refit) {
        ApplyOpeningSize();
        Place();
      } else if (first) {
        KeepOnScreen();
      }
    }
  }
  return handled;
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
  file->addAction(findChild<QAction*>(QStringLiteral("CloseWindow")));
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
  if (watched == top_bar_ &&
      (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
    TopBarChanged();
  }
  if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize && !fitting_) {
    ClientWidthChanged(scroll_->viewport()->width());
  }
  return QWidget::eventFilter(watched, event);
}

QVariant Window::LayoutPreference(const QString& key, const QVariant& fallback) const {
  return LayoutSettings()->value(objectName() + QLatin1Char('/') + key, fallback);
}

void Window::SetLayoutPreference(const QString& key, const QVariant& value) const {
  LayoutSettings()->setValue(objectName() + QLatin1Char('/') + key, value);
}

void Window::FitToContent(Grow grow) {
  // The content's layouts take the change now, not when the event loop next comes by.
  if (client_->layout()) client_->layout()->activate();
  setMinimumSize(minimumSizeHint());
  if (!isVisible()) return;
  GrowToContent(grow);
  GivePanelRoom();
}

// Content arranged narrower (a pane moved below the rows) leaves room beside it: the side panel
// takes what it was denied when it opened, up to the width it wants.
void Window::GivePanelRoom() {
  if (!side_panel_ || side_panel_->isHidden()) return;
  const int handle = body_->handleWidth();
  const int total = body_->width();
  const QScrollBar* down = scroll_->verticalScrollBar();
  const int need = client_->minimumSizeHint().width() + (down->isVisible() ? down->width() : 0);
  const int panel = std::min(SavedPanelWidth(), total - handle - need);
  if (panel > side_panel_->width()) body_->setSizes({total - handle - panel, panel});
}

// Wider where the content needs it, then as tall as the content is at that width: what wraps
// is measured at the width the window has, never at a narrower one.
void Window::GrowToContent(Grow grow) {
  const QSize room = OnScreen(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  const int wide = grow == Grow::kTaller
                       ? width()
                       : std::min(std::max(width(), ContentSize().width()), room.width());
  resize(OnScreen(QSize(wide, std::max(height(), HeightAt(wide)))));
  KeepOnScreen();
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
}

void Window::FitSidePanel() {
  const int controls = width();
  setMinimumSize(minimumSizeHint());
  if (!isVisible()) return;  // shown with the window, whose opening size holds it
  const int handle = body_->handleWidth();
  const int room = AvailableArea().width() - Extent(FrameMargins()).width();
  int panel = SavedPanelWidth();
  const int wanted = std::max(controls, std::min(controls + handle + panel, room));
  // The controls' own width, and the scroll bar beside them where they scroll down.
  const QScrollBar* down = scroll_->verticalScrollBar();
  const int need = client_->minimumSizeHint().width() + (down->isVisible() ? down->width() : 0);
  if (wanted - handle - panel < need) {
    panel = std::max(side_panel_->minimumSizeHint().width(), wanted - handle - need);
  }
  width_before_panel_ = controls;
  // Content whose height follows its width (text that wraps) grows taller beside the panel: the
  // window grows with it where the screen has room, so that it need not scroll.
  int tall = height();
  if (client_->hasHeightForWidth()) {
    tall = std::max(tall, std::min(HeightAt(wanted), OnScreen(QSize(0, QWIDGETSIZE_MAX)).height()));
  }
  resize(wanted, tall);
  KeepOnScreen();
  body_->setSizes({wanted - handle - panel, panel});
}

void Window::SidePanelHidden() {
  if (save_panel_width_->isActive()) SavePanelWidth();
  {
    const QScopedValueRollback<bool> fitting(fitting_, true);
    setMinimumSize(minimumSizeHint());
    if (isVisible() && width_before_panel_ > 0) {
      resize(std::max(width_before_panel_, minimumWidth()), height());
    }
    width_before_panel_ = 0;
  }
  ClientWidthChanged(scroll_->viewport()->width());
}

void Window::AddTopBar(QWidget* bar) {
  EnsureBuilt();
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertWidget(layout->indexOf(body_), bar);
  top_bar_ = bar;
  bar->installEventFilter(this);
}

void Window::TopBarChanged() {
  setMinimumSize(minimumSizeHint());
  if (!isVisible()) return;  // the opening size holds it
  if (layout()) layout()->activate();
  GrowToContent();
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
  if (!placed_) {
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
  FocusFirstControl();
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
  if (top_bar_ && !top_bar_->isHidden()) {
    const int across = std::max(client.width(), bar_width);
    client.rheight() += top_bar_->hasHeightForWidth() ? top_bar_->heightForWidth(across)
                                                      : top_bar_->sizeHint().height();
  }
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

int Window::HeightAt(int width) const {
  const int beside = WithSidePanel(QSize(0, 0), false).width();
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
  if (client_->hasHeightForWidth()) {
    client.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
  }
  return OnScreen(AroundClient(WithSidePanel(client, true), width));
}

// The screen a window opens on: the main window's for a window placed over it, else the one
// holding its position, else the primary screen.
QScreen* Window::TargetScreen() const {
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
  if (role_ == WindowRole::Dialog) {
    setFixedSize(OpeningSize());
    return;
  }
  const QSize opening = OpeningSize();
  setMinimumSize(SmallestAt(opening.width()));
  resize(opening);
}

QSize Window::OpeningSize() const {
  const QSize frame = Extent(FrameMargins());
  const QSize room = OnScreen(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  int width = ContentSize().width();
  // The documented width is the least a window opens at; its height is always its content's,
  // so that no window opens with an empty band or an empty list taller than its rows.
  if (outer_size_) width = std::max(width, outer_size_->width() - frame.width());
  // Wide enough for the title beside the title bar's buttons. Window managers often draw the
  // title in bold, up to about a seventh wider than the window's font: measured in that font with
  // room to spare, so that no bold face is loaded only to measure it.
  const QFontMetrics title_metrics(font());
  width = std::max(
      width, title_metrics.horizontalAdvance(windowTitle()) * 5 / 4 + title_metrics.height() * 8);
  // Text that wraps, in the controls or in the bar above them, is as tall as it is at the width
  // the window opens at.
  QSize size(width, HeightAt(std::min(width, room.width())));
  // Where one side does not fit, its scroll bar takes room from the other side, which would
  // then scroll too.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
  if (size.height() > room.height()) size.rwidth() += bar;
  if (size.width() > room.width()) size.rheight() += bar;
  return size.boundedTo(room);
}

void Window::Place() {
  const QSize outer = size() + Extent(FrameMargins());
  QPoint top_left;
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
  if (top_left != pos()) move(top_left);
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
