// A plain Qt program of the phone book's shape: a strip with a button over a
// three-column QTreeView, 862x606 in logical pixels, using nothing but Qt's
// defaults. What Qt makes of the user's settings for it is what the phone
// book must get too (dpi_e2e.sh): its size, read by xwininfo, and the line
// PrintScaleOnceShown writes.
#include "PointFontProbe.h"

#include <QApplication>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Plain"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *strip = new QWidget;
    strip->setFixedHeight(41);
    auto *button = new QPushButton(QStringLiteral("노드 추가"), strip);
    button->setGeometry(32, 8, 97, 25);
    layout->addWidget(strip);
    auto *model = new QStandardItemModel(0, 3, &window);
    model->setHorizontalHeaderLabels(
        {QStringLiteral("이름"), QStringLiteral("전화번호"), QStringLiteral("성별")});
    auto *tree = new QTreeView;
    tree->setModel(model);
    tree->setColumnWidth(0, 200);
    tree->setColumnWidth(1, 200);
    tree->setColumnWidth(2, 70);
    layout->addWidget(tree);
    window.resize(862, 606);
    window.show();
    e2e::PrintScaleOnceShown(window.windowTitle());
    return QApplication::exec();
}
