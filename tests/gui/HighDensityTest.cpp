// The window on a high-density screen: every size scales with the device
// pixel ratio (run with QT_SCALE_FACTOR), edges that meet on a plain screen
// still meet, and no text is cut off.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>

using namespace testing_support;

class HighDensityTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TApplication> application;
    QWidget *window = nullptr;
    qreal ratio = 1;

    static int Device(qreal logical, qreal ratio) { return int(std::lround(logical * ratio)); }

private slots:
    void initTestCase()
    {
        application = testing_support::QtApplication();
        Application->CreateForm(Form1);
        Form1->Show();
        for (int i = 0; i < 3; ++i)
            Form1->Button1->Click();
        window = FormPeerOf(Form1)->Widget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        ratio = window->devicePixelRatioF();
        const qreal wanted = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                 ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                 : 1.0;
        QCOMPARE(ratio, wanted);
    }

    void cleanupTestCase()
    {
        application.reset();
        Form1 = nullptr;
    }

    void sizesScaleWithTheScreen()
    {
        // Layout stays in the window's own units; the screen multiplies.
        QCOMPARE(WidgetOf(Form1->Panel1)->geometry(), QRect(0, 0, 862, 41));
        QCOMPARE(WidgetOf(Form1->Button1)->geometry(), QRect(32, 8, 97, 25));
        auto *view = ViewOf(Form1->VirtualStringTree1);
        QCOMPARE(view->header()->height(), 17);
        QCOMPARE(view->rowRect(0).height(), 18);

        const QImage picture = window->grab().toImage();
        QCOMPARE(picture.size(), QSize(Device(862, ratio), Device(606, ratio)));
        QCOMPARE(picture.devicePixelRatio(), ratio);
        // The strip's bevel ends on the device row where the list begins,
        // whatever the rounding: its shadow is the last row above the seam,
        // and the list's frame (highlighted while it has the focus) the first below.
        const int seam = Device(41, ratio);
        const int x = picture.width() / 2;
        const QRgb face = picture.pixel(x, Device(20, ratio));
        QVERIFY(qGray(picture.pixel(x, seam - 1)) < qGray(face));
        QVERIFY(picture.pixel(x, seam) != picture.pixel(x, seam - 1));
    }

    void fontsScaleAndNothingIsCut()
    {
        auto *button = static_cast<QPushButton *>(WidgetOf(Form1->Button1));
        const QFontMetrics metrics(button->font());
        QCOMPARE(metrics.height(), 13); // in the window's units, so 13 × ratio device pixels
        QVERIFY(metrics.horizontalAdvance(button->text()) + 8 <= button->width());

        auto *view = ViewOf(Form1->VirtualStringTree1);
        const QFontMetrics cells(view->font());
        const QFontMetrics headers(view->header()->font());
        const char16_t *rows[] = {u"퀴마토", u"02-1234-5678", u"남자"};
        for (int column = 0; column < 3; ++column) {
            const int width = view->header()->sectionSize(column);
            const int indent = column == 0 ? 18 : 0;
            QVERIFY(cells.horizontalAdvance(QString::fromUtf16(rows[column])) + indent + 4 <= width);
            const QString caption = view->header()->model()->headerData(column, Qt::Horizontal).toString();
            QVERIFY(headers.horizontalAdvance(caption) + 4 <= width);
            QVERIFY(cells.height() <= view->rowRect(0).height());
        }
        if (qEnvironmentVariableIsSet("PHONEBOOK_SCREENSHOT"))
            window->grab().save(qEnvironmentVariable("PHONEBOOK_SCREENSHOT"));
    }

    void theFocusedRowsFrameIsWhole()
    {
        auto *view = ViewOf(Form1->VirtualStringTree1);
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->rowRect(1).topLeft() + QPoint(40, 9));
        QApplication::processEvents();
        const QImage rows = view->viewport()->grab().toImage();
        // The main cell right of the tree's indent: 18 to 200 across, row 1 down, in the window's
        // units. Its selection ends, and its frame lies, on the device pixels nearest its edges.
        const int left = Device(18, ratio), top = Device(18, ratio);
        const int right = Device(200, ratio) - 1, bottom = Device(36, ratio) - 1;
        const QRgb fill = view->palette().color(QPalette::Active, QPalette::Highlight).rgb();
        const QRgb ink = view->palette().color(QPalette::Active, QPalette::HighlightedText).rgb();
        // Every other pixel of each edge from the top left corner, the selection between.
        struct Edge
        {
            const char *name;
            QPoint from, step;
            int length;
        };
        const Edge edges[] = {{"top", {left, top}, {1, 0}, right - left + 1},
                              {"bottom", {left, bottom}, {1, 0}, right - left + 1},
                              {"left", {left, top}, {0, 1}, bottom - top + 1},
                              {"right", {right, top}, {0, 1}, bottom - top + 1}};
        for (const Edge &edge : edges) {
            QStringList wrong;
            for (int i = 0; i < edge.length; ++i) {
                const QPoint at = edge.from + edge.step * i;
                const bool dot = (at.x() - left + at.y() - top) % 2 == 0;
                if (rows.pixel(at) != (dot ? ink : fill))
                    wrong << QString("%1,%2").arg(at.x()).arg(at.y());
            }
            QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1 edge at ratio %2, wrong at %3")
                                                     .arg(edge.name)
                                                     .arg(ratio)
                                                     .arg(wrong.join(' '))));
        }
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<HighDensityTest>(argc, argv);
}

#include "HighDensityTest.moc"
