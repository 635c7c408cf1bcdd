// The least a Qt Widgets program does to put a window on screen, of the phone
// book's size: what the phone book's start-up is compared with. With
//   --hangul-label FAMILY PIXELS
// the window holds one label of Hangul text in that font: the least any
// window with such text pays (the font database, the Hangul face).
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QWidget window;
    if (arguments.size() == 4 && arguments[1] == "--hangul-label") {
        window.setWindowTitle("LabelWindow");
        auto *label = new QLabel(QString::fromUtf8("노드 추가"), &window);
        QFont font(arguments[2]);
        font.setPixelSize(arguments[3].toInt());
        label->setFont(font);
        label->move(32, 8);
    } else {
        window.setWindowTitle("MinimalWindow");
    }
    window.resize(862, 606);
    window.show();
    return app.exec();
}
