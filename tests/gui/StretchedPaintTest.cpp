// A style's frame and header section drawn small and stretched come out pixel
// for pixel as the style draws them at full size, in the styles Qt brings,
// at the sizes the window has, small ones and a high density included; and
// the list's frame and scroll-bar corner are a Qt scroll area's.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"
#include "qt/QtStretchedPaint.h"
#include "qt/QtTreeView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

using Draw = std::function<void(QPainter &, const QRect &)>;

// What `draw` paints into a `size` picture of `ratio`, over a ground of its
// own so that what a style blends is compared too; directly, or stretched.
QImage Picture(QSize size, qreal ratio, const Draw &draw, std::optional<Qt::Orientations> stretched, int edge)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(40, 120, 200));
    QPainter painter(&image);
    if (stretched)
        platform::qt::PaintStretched(painter, QRect(QPoint(0, 0), size), *stretched, edge, draw);
    else
        draw(painter, QRect(QPoint(0, 0), size));
    return image;
}

class StretchedPaintTest : public QObject
{
    Q_OBJECT

private slots:
    void drawsAsTheStyleDoes_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        for (const char *style : {"Fusion", "Windows"})
            for (const qreal ratio : {1.0, 2.0}) {
                // The list's frame in the window, one as small as the stretch, and thinner ones.
                for (const QSize size : {QSize(862, 566), QSize(7, 7), QSize(3, 400), QSize(300, 2)})
                    QTest::addRow("%s frame %dx%d @%g", style, size.width(), size.height(), ratio)
                        << style << "frame" << size << ratio;
                // A column's section, the band after the last, and a section narrower than the stretch.
                for (const char *section : {"section", "band"})
                    for (const QSize size : {QSize(180, 17), QSize(502, 17), QSize(6, 17)})
                        QTest::addRow("%s %s %dx%d @%g", style, section, size.width(), size.height(), ratio)
                            << style << section << size << ratio;
            }
    }

    void drawsAsTheStyleDoes()
    {
        QFETCH(QString, style);
        QFETCH(QString, element);
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        const std::unique_ptr<QStyle> drawing(QStyleFactory::create(style));
        QVERIFY(drawing);
        QFrame frame;
        frame.setFrameShape(QFrame::StyledPanel);
        frame.setFrameShadow(QFrame::Sunken);
        frame.setStyle(drawing.get());
        QHeaderView header(Qt::Horizontal);
        header.setStyle(drawing.get());

        Draw draw;
        Qt::Orientations along;
        int edge = 0;
        if (element == "frame") {
            along = Qt::Horizontal | Qt::Vertical;
            edge = frame.frameWidth() + 2;
            draw = [&](QPainter &painter, const QRect &rect) {
                QStyleOptionFrame option;
                option.initFrom(&frame);
                option.rect = rect;
                option.frameShape = QFrame::StyledPanel;
                option.state |= QStyle::State_Sunken;
                option.lineWidth = frame.lineWidth();
                option.midLineWidth = frame.midLineWidth();
                drawing->drawControl(QStyle::CE_ShapedFrame, &option, &painter, &frame);
            };
        } else {
            along = Qt::Horizontal;
            edge = 4;
            draw = [&](QPainter &painter, const QRect &rect) {
                QStyleOptionHeader option;
                option.initFrom(&header);
                option.rect = rect;
                option.orientation = Qt::Horizontal;
                option.position = element == "band" ? QStyleOptionHeader::End : QStyleOptionHeader::Middle;
                drawing->drawControl(QStyle::CE_HeaderSection, &option, &painter, &header);
            };
        }
        const QImage expected = Picture(size, ratio, draw, std::nullopt, edge);
        const QImage stretched = Picture(size, ratio, draw, along, edge);
        QCOMPARE(stretched, expected);
    }

    void theListsFrameAndCornerAreAScrollAreas()
    {
        const auto application = testing_support::QtApplication();
        Application->CreateForm(Form1);
        Form1->Show();
        for (int i = 0; i < 60; ++i)
            Form1->Button1->Click();
        platform::qt::QtTreeView *view = testing_support::ViewOf(Form1->VirtualStringTree1);
        QVERIFY(view);
        // Both scroll bars, and no focus ring over the frame.
        QWidget *window = testing_support::FormPeerOf(Form1)->Widget();
        window->resize(300, 220);
        QVERIFY(QTest::qWaitForWindowActive(window));
        testing_support::WidgetOf(Form1->Button1)->setFocus();
        QTRY_VERIFY(view->verticalScrollBar()->isVisible() && view->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(!view->hasFocus());

        QAbstractScrollArea plain;
        plain.setFrameShape(view->frameShape());
        plain.setFrameShadow(view->frameShadow());
        plain.setPalette(view->palette());
        plain.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        plain.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        plain.resize(view->size());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        const QImage ours = view->grab().toImage();
        const QImage qts = plain.grab().toImage();
        QCOMPARE(ours.size(), qts.size());

        const int edge = view->frameWidth();
        QCOMPARE(plain.frameWidth(), edge);
        const QWidget *vertical = view->verticalScrollBar()->parentWidget();
        const QWidget *horizontal = view->horizontalScrollBar()->parentWidget();
        const QRect corner(vertical->x(), horizontal->y(), vertical->width(), horizontal->height());
        QVERIFY(!corner.isEmpty());
        const QRect inside = view->rect().adjusted(edge, edge, -edge, -edge);
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x)
                if (!inside.contains(x, y) || corner.contains(x, y))
                    QVERIFY2(ours.pixel(x, y) == qts.pixel(x, y),
                             qPrintable(QString("at %1, %2").arg(x).arg(y)));
        Form1 = nullptr;
    }
};

} // namespace

QTEST_MAIN(StretchedPaintTest)
#include "StretchedPaintTest.moc"
