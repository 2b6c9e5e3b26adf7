#include "toolkit/window.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include "toolkit/error_report.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace toolkit {

Window::Window(const QString& name, const QString& caption) : QWidget(nullptr, Qt::Window) {
  setObjectName(name);
  setWindowTitle(caption);
}

void Window::EnsureBuilt() {
  if (IsBuilt()) return;
  BuildFrame();
  BuildContent();
}

// The scroll area around the client area, the row it shares with a side panel, and the
// window's own keys.
void Window::BuildFrame() {
  const QString name = objectName();
  // Made first: what the content then calls to reach its own frame finds it built.
  client_ = new QWidget;
  client_->setObjectName(name + QStringLiteral("Client"));
  // Content larger than the screen (a large font or scale factor) scrolls instead of running
  // off the screen; scroll bars show only then.
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(name + QStringLiteral("Scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidget(client_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  body_ = new QHBoxLayout;
  body_->setSpacing(0);
  body_->addWidget(scroll_, 1);
  layout->addLayout(body_, 1);

  // Ctrl+W closes (hides) the window, as closing it from its title bar does.
  auto* close_window = new QAction(this);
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

void Window::SetTitleButtons(TitleButtons buttons) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (buttons != TitleButtons::CloseOnly) flags |= Qt::WindowMinimizeButtonHint;
  if (buttons == TitleButtons::MinimiseMaximiseClose) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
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
    menu_bar_->setNativeMenuBar(false);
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

void Window::AddSidePanel(QWidget* panel) {
  EnsureBuilt();
  body_->addWidget(panel);
}

void Window::AddTopBar(QWidget* bar) {
  EnsureBuilt();
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertWidget(layout->indexOf(body_), bar);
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
  if (!placed_) {
    ApplyOpeningSize();
    Place();
  }
  show();
  if (!placed_) {
    // The frame is known only once the window is shown; the sizes given are outer sizes.
    ApplyOpeningSize();
    Place();
    placed_ = true;
  }
}

void Window::RunShowStep() { FormShow(); }

void Window::BringToFront() {
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  raise();
  activateWindow();
}

// The window's size for a client area of `client`, with its menu bar and status bar.
QSize Window::AroundClient(QSize client) const {
  if (menu_bar_) {
    client.setWidth(std::max(client.width(), menu_bar_->minimumSizeHint().width()));
    client.rheight() += menu_bar_->sizeHint().height();
  }
  if (status_bar_) client.rheight() += status_bar_->sizeHint().height();
  return client;
}

// At most the screen's free area: the content scrolls beyond that.
QSize Window::OnScreen(QSize size) const {
  const QRect area = AvailableArea();
  if (!area.isValid()) return size;
  const QSize frame = frameGeometry().size() - geometry().size();
  return size.boundedTo(area.size() - frame);
}

// The size that shows all of the client area (the scroll area's own hint is capped), and the
// smallest that shows it unclipped, both within the screen.
QSize Window::sizeHint() const {
  if (!IsBuilt()) return QWidget::sizeHint();
  return OnScreen(AroundClient(client_->sizeHint().expandedTo(client_->minimumSizeHint())));
}

QSize Window::minimumSizeHint() const {
  if (!IsBuilt()) return QWidget::minimumSizeHint();
  return OnScreen(AroundClient(client_->minimumSizeHint()));
}

QRect Window::AvailableArea() const {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// The layout's size hint, at least the documented size, never larger than the screen: a
// window whose content does not fit scrolls it.
void Window::ApplyOpeningSize() {
  const QSize frame = frameGeometry().size() - geometry().size();
  setMinimumSize(minimumSizeHint());
  QSize size = sizeHint();
  if (outer_size_) size = size.expandedTo(*outer_size_ - frame);
  // Wide enough for the title beside the title bar's buttons. Window managers often draw the
  // title in bold, up to about a seventh wider than the window's font: measured in that font with
  // room to spare, so that no bold face is loaded only to measure it.
  const QFontMetrics title_metrics(font());
  const int title =
      title_metrics.horizontalAdvance(windowTitle()) * 5 / 4 + title_metrics.height() * 8;
  size = OnScreen(size.expandedTo(QSize(title, 0)));
  resize(size);
}

void Window::Place() {
  const QSize outer = frameGeometry().size();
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
      const QScreen* screen = QGuiApplication::primaryScreen();
      if (!screen) return;
      top_left =
          screen->availableGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
      break;
    }
  }
  // Never off the screen: the title bar stays reachable.
  const QRect area = AvailableArea();
  if (area.isValid()) {
    top_left.setX(std::clamp(top_left.x(), area.left(),
                             std::max(area.left(), area.right() + 1 - outer.width())));
    top_left.setY(std::clamp(top_left.y(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - outer.height())));
  }
  move(top_left);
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
