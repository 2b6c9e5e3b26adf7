#include "toolkit/window.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "toolkit/error_report.h"

#include <stdexcept>
#include <string>

namespace toolkit {

Window::Window(const QString& name, const QString& caption)
    : QWidget(nullptr, Qt::Window), client_(new QWidget(this)) {
  setObjectName(name);
  setWindowTitle(caption);
  client_->setObjectName(name + QStringLiteral("Client"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(client_, 1);
}

void Window::SetOuterSize(int width, int height) {
  outer_size_ = QSize(width, height);
  resize(width, height);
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

QStatusBar* Window::StatusBar() {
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
  if (!placed_) {
    ApplyOuterSize();
    Place();
  }
  show();
  if (!placed_) {
    // The frame is known only once the window is shown; the sizes given are outer sizes.
    ApplyOuterSize();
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

void Window::ApplyOuterSize() {
  if (!outer_size_) return;
  const QSize frame = frameGeometry().size() - geometry().size();
  resize(*outer_size_ - frame);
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
  move(top_left);
}

void ShowForm(Window& window) { ShowWindow(window); }

void ShowLinked(Window* window, const char* what) {
  if (!window) throw std::logic_error(std::string("The ") + what + " was not created");
  ShowWindow(*window);
}

QWidget* MainWindow() { return dynamic_cast<QWidget*>(Windows().MainWindow()); }

}  // namespace toolkit
