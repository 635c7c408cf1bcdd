// The window stays as the layout declares it, left to right, where Qt's
// application layout direction is right to left (a translation that says so,
// or QGuiApplication::setLayoutDirection): the strip, the button, the header's
// captions and the rows under them are drawn pixel for pixel as in the
// default direction.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QList>
#include <QTest>

#include <memory>

using namespace testing_support;

class LayoutDirectionTest : public QObject
{
    Q_OBJECT

    struct Drawn
    {
        QImage picture;
        QList<int> columnLefts; // each column's left edge in the header, by index
    };
    // The window after three presses, with the application laid out in `direction`.
    static Drawn Window(Qt::LayoutDirection direction)
    {
        QGuiApplication::setLayoutDirection(direction);
        const auto application = QtApplication();
        Application->CreateForm(Form1);
        Form1->Show();
        for (int i = 0; i < 3; ++i)
            Form1->Button1->Click();
        Drawn drawn;
        const QHeaderView *header = ViewOf(Form1->VirtualStringTree1)->header();
        for (int column = 0; column < header->count(); ++column)
            drawn.columnLefts.append(header->sectionViewportPosition(column));
        drawn.picture = FormPeerOf(Form1)->Widget()->grab().toImage();
        Form1 = nullptr;
        QGuiApplication::setLayoutDirection(Qt::LayoutDirectionAuto);
        return drawn;
    }

private slots:
    void isDrawnLeftToRightWhateverTheApplicationsDirection()
    {
        const Drawn leftToRight = Window(Qt::LeftToRight);
        const Drawn rightToLeft = Window(Qt::RightToLeft);
        // 이름, 전화번호, 성별 from the left, as declared.
        const QList<int> declared{0, 200, 400};
        QCOMPARE(leftToRight.columnLefts, declared);
        QCOMPARE(rightToLeft.columnLefts, declared);
        QCOMPARE(rightToLeft.picture.size(), leftToRight.picture.size());
        QVERIFY2(rightToLeft.picture == leftToRight.picture,
                 "the window is drawn otherwise under a right-to-left direction");
    }
};

QTEST_MAIN(LayoutDirectionTest)
#include "LayoutDirectionTest.moc"
