// A style's frame and header section drawn small and stretched come out pixel
// for pixel as the style draws them at full size, in the styles Qt brings,
// at the sizes the window has, small ones and a high density included.
#include "qt/QtStretchedPaint.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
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
};

} // namespace

QTEST_MAIN(StretchedPaintTest)
#include "StretchedPaintTest.moc"
