// The baseline of the process start-up benchmark: the least a Qt Widgets program does to show
// a titled window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  window.resize(460, 200);
  window.show();
  return QApplication::exec();
}
