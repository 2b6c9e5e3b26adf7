// A second baseline of the process start-up benchmark: the editor's main window (its menu
// bar, two frames and seven buttons) made with Qt alone, without the editor's code. What
// Qt itself needs to show that much text, a menu bar and frames is the least the editor can
// take.
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <initializer_list>

namespace {

QGroupBox* Frame(const QString& title, std::initializer_list<const char*> buttons) {
  auto* frame = new QGroupBox(title);
  auto* layout = new QVBoxLayout(frame);
  for (const char* caption : buttons)
    layout->addWidget(new QPushButton(QString::fromUtf8(caption)));
  layout->addStretch();
  return frame;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Main window in Qt alone"));
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new QMenuBar;
  bar->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Quit"));
  bar->addAction(QStringLiteral("&About"));
  layout->setMenuBar(bar);
  auto* grid = new QGridLayout;
  grid->addWidget(Frame(QStringLiteral("Fun Stuff"),
                        {"Customize Outer LCD Display", "Color Scheme Editor", "Remove GPRS Text"}),
                  0, 0, 2, 1);
  grid->addWidget(
      Frame(QStringLiteral("Editors"), {"0032_0001.seem", "004a_0001.seem", "Gain Table"}), 0, 1);
  grid->addWidget(new QPushButton(QStringLiteral("mma_ucp Editor")), 1, 1);
  layout->addLayout(grid);
  window.resize(460, 200);
  window.show();
  return QApplication::exec();
}
