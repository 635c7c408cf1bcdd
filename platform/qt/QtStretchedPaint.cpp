#include "qt/QtStretchedPaint.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace platform::qt {

namespace {

// Qt fills a shape of up to 96 lines on the calling thread.
constexpr int linesAtOnce = 64;

// A run of pixels along one axis, in the target and in the small drawing.
struct Run
{
    int at, length, from, fromLength;
};

// The runs that cover `length` pixels, from a small drawing `small` long;
// the stretched middle in pieces of at most `most` pixels.
std::vector<Run> RunsAlong(int length, int small, int edge, int most)
{
    if (small == length)
        return {{0, length, 0, length}};
    std::vector<Run> runs{{0, edge, 0, edge}};
    for (int at = edge; at < length - edge; at += most)
        runs.push_back({at, std::min(most, length - edge - at), edge, 1});
    runs.push_back({length - edge, edge, edge + 1, edge});
    return runs;
}

} // namespace

void PaintStretched(QPainter &painter, const QRect &target, Qt::Orientations along, int edge,
                    const std::function<void(QPainter &, const QRect &)> &draw)
{
    const int side = 2 * edge + 1;
    const auto shrunk = [&](Qt::Orientation axis, int length) {
        return along.testFlag(axis) && length > side ? side : length;
    };
    const QSize small(shrunk(Qt::Horizontal, target.width()), shrunk(Qt::Vertical, target.height()));
    if (small.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage image(small * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter smallPainter(&image);
        draw(smallPainter, QRect(QPoint(0, 0), small));
    }
    const auto xs = RunsAlong(target.width(), small.width(), edge, target.width());
    const auto ys = RunsAlong(target.height(), small.height(), edge, linesAtOnce);
    for (const Run &y : ys)
        for (const Run &x : xs)
            painter.drawImage(
                QRect(target.x() + x.at, target.y() + y.at, x.length, y.length), image,
                QRectF(x.from * ratio, y.from * ratio, x.fromLength * ratio, y.fromLength * ratio));
}

} // namespace platform::qt
