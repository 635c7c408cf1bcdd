#pragma once

#include <QRect>
#include <Qt>

#include <functional>

class QPainter;

namespace platform::qt {

// Paints into `target` what `draw` paints into a rectangle of its size,
// drawn small and stretched: along each of the axes `along`, only `edge`
// pixels at either end and one in the middle are drawn, the middle one then
// stretched over the rest. For drawings alike all along their middle, such
// as a style's frames and header sections: Qt fills a long stroke of theirs
// from a pool of threads, started for it, while the stretched copies it
// fills a few lines at a time on the calling thread.
void PaintStretched(QPainter &painter, const QRect &target, Qt::Orientations along, int edge,
                    const std::function<void(QPainter &, const QRect &)> &draw);

} // namespace platform::qt
