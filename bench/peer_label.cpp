// The peer of the window's start-up benchmark: the least Qt Widgets program
// with a window, one label in it.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("Taksor");
    label.resize(672, 343);
    label.show();
    return QApplication::exec();
}
