#pragma once

#include <QHeaderView>
#include <QPoint>

class QLabel;
class QStyleOptionHeader;

namespace platform::qt {

// The list's column header, made to behave like a native one where Qt's does
// not: it is drawn across the whole width, the band right of the last column
// as an empty section; a dragged column follows the pointer anywhere, and
// lands at the nearest end once the pointer is past either end; an edge
// dragged past the left end takes its column to its least width; Escape
// cancels a drag or a resize; a label gets the section's whole height, where some styles
// would clip its top and bottom rows.
class QtHeaderView final : public QHeaderView
{
    Q_OBJECT

public:
    explicit QtHeaderView(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Qt's picture of the dragged section, shown once a drag has begun.
    QLabel *DragImage() const;
    bool OnResizeGrip(int x) const;
    bool Dragging() const;
    void CancelDrag();
    void StopWatchingKeys();
    // The style's section without its label.
    void paintSectionBackground(QPainter &painter, const QStyleOptionHeader &section) const;

    QPoint pressedAt_;
    // The press picked up a column rather than an edge to resize.
    bool moving_ = false;
    // The press picked up an edge.
    bool resizing_ = false;
    bool watchingKeys_ = false;
    // After Escape the drag is over though the button is still down.
    bool cancelled_ = false;
};

} // namespace platform::qt
