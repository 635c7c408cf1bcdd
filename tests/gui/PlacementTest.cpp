// Where a window's frame goes on a screen's available area.
#include "qt/QtScreenFit.h"

#include <QTest>

// Checks how FitFrameInto places a frame on an area. Each data row gives a frame, an area and the
// expected result, and the test function compares them exactly. A frame that fits stays put, one
// that overhangs is moved in, and one larger than the area is also cut to it.
class PlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void aFrameKeepsToTheAvailableArea_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("fitted");
        const QRect screen(0, 0, 1920, 1080);
        QTest::newRow("fits where it asked")
            << QRect(515, 137, 864, 631) << screen << QRect(515, 137, 864, 631);
        // The right end would be 515 + 864 = 1379, so x becomes 1366 - 864 = 502. The bottom, 137
        // + 631 = 768, just fits and y stays.
        QTest::newRow("past the right edge")
            << QRect(515, 137, 864, 631) << QRect(0, 0, 1366, 768) << QRect(502, 137, 864, 631);
        QTest::newRow("past both far edges")
            << QRect(515, 137, 864, 631) << QRect(0, 0, 1024, 700) << QRect(160, 69, 864, 631);
        QTest::newRow("left of and above the area, which a panel takes")
            << QRect(-40, 5, 864, 631) << QRect(30, 24, 1890, 1056) << QRect(30, 24, 864, 631);
        // Height is cut to 540 and y goes to 0, while the width fits and only moves x to 960 - 864
        // = 96.
        QTest::newRow("taller than the area")
            << QRect(515, 137, 864, 1240) << QRect(0, 0, 960, 540) << QRect(96, 0, 864, 540);
        QTest::newRow("larger both ways") << QRect(515, 137, 2000, 1200) << screen << screen;
        QTest::newRow("no area known") << QRect(515, 137, 864, 631) << QRect() << QRect(515, 137, 864, 631);
        QTest::newRow("an area without width")
            << QRect(515, 137, 864, 631) << QRect(0, 0, 0, 1080) << QRect(515, 137, 864, 631);
        QTest::newRow("an area without height")
            << QRect(515, 137, 864, 631) << QRect(0, 0, 1920, 0) << QRect(515, 137, 864, 631);
    }
    void aFrameKeepsToTheAvailableArea()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QRect, fitted);
        QCOMPARE(platform::qt::FitFrameInto(frame, area), fitted);
    }
};

QTEST_APPLESS_MAIN(PlacementTest)

#include "PlacementTest.moc"
