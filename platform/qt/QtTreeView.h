#pragma once

#include "text/WideString.h"
#include "tree/VirtualNode.h"

#include <QAbstractScrollArea>

#include <cstdint>

class QHeaderView;
class TVirtualStringTree;

namespace platform::qt {

class QtHeaderModel;

// Draws a string tree, painting only the rows in sight and asking the tree
// for the text of each visible cell as it paints it: the cost of a paint, a
// scroll or an appended row does not grow with the number of rows. Rows are
// the tree's node height; tree lines run from the root; one node is focused
// and selected, highlighted in the main column only unless full-row
// selection is on; Qt's header view resizes and reorders the columns.
class QtTreeView final : public QAbstractScrollArea
{
public:
    explicit QtTreeView(TVirtualStringTree &tree);

    TVirtualStringTree &Tree() const noexcept { return tree_; }
    QHeaderView *Header() const noexcept { return header_; }
    int RowHeight() const noexcept;
    // The first row in sight.
    std::uint64_t TopRow() const noexcept;
    // Where row `row` is drawn, in viewport coordinates.
    QRect RowRect(std::uint64_t row) const;
    // The node drawn at a viewport point, or null.
    PVirtualNode NodeAt(const QPoint &point) const;
    // Scrolls as little as needed to bring the node's row into sight.
    void EnsureVisible(PVirtualNode node);

    // A cell's text from the tree; a failure is reported after the paint.
    QString CellText(PVirtualNode node, TColumnIndex column, TVSTTextType type);
    // The same for a paint that draws it at once: no copy, the text lives in
    // the view's buffer until the next call.
    QString PaintedText(PVirtualNode node, TColumnIndex column, TVSTTextType type);

    // What the tree tells its view.
    void NodesInserted(PVirtualNode parent, unsigned first, unsigned count);
    void StructureChanged();
    void SyncHeader();
    void SyncOptions();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void UpdateScrollBars();
    void ScheduleScrollBarUpdate();
    void UpdateHeaderGeometry();
    // Where the joint of a node at `level` is and where its text starts,
    // relative to the main column's left edge.
    int IndentOf(unsigned level) const noexcept;
    void PaintRow(QPainter &painter, PVirtualNode node, int y, const QRect &exposed);
    void PaintLines(QPainter &painter, PVirtualNode node, unsigned level, int x, int y) const;
    bool OnButton(PVirtualNode node, const QPoint &point) const;
    void Focus(PVirtualNode node);
    void UpdateFocusedRow();
    TColumnIndex ColumnOfSection(int section) const noexcept;

    TVirtualStringTree &tree_;
    QHeaderView *header_;
    QtHeaderModel *headerModel_;
    bool syncing_ = false;
    bool errorPending_ = false;
    // The tree's answer into `into`; a failure leaves it empty.
    void FetchText(PVirtualNode node, TColumnIndex column, TVSTTextType type, WideString &into);

    // Buffers reused cell after cell: CellText's, and the one PaintedText lends.
    WideString cellText_;
    WideString paintedText_;
    bool scrollBarUpdatePending_ = false;
};

} // namespace platform::qt
