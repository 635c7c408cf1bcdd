// The least a Qt Widgets program does to put a window on screen, of the phone
// book's size: what the phone book's start-up is compared with.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("MinimalWindow");
    window.resize(862, 606);
    window.show();
    return app.exec();
}
