#pragma once

#include "forms/backend/SystemColours.h"
#include "text/WideString.h"
#include "tree/VirtualNode.h"
#include "tree/view/TreeViewCore.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <exception>

class QHeaderView;
class TVirtualStringTree;

namespace platform::qt {

class FontCache;
class QtHeaderModel;

// Draws a string tree, painting only the rows in sight and asking the tree
// for the text of each visible cell as it paints it. What the list does with
// input, scrolling, focus and repainting is the view core's; this class
// translates Qt's events for it, shows its scroll bars, draws what it
// describes, and tells screen readers what changed. Qt's header view resizes
// and reorders the columns.
class QtTreeView final : public QAbstractScrollArea, private platform::view::ViewHost
{
    Q_OBJECT

public:
    // `fonts` outlives the view.
    QtTreeView(TVirtualStringTree &tree, FontCache &fonts, QWidget *parent = nullptr);

    TVirtualStringTree &tree() const noexcept { return m_tree; }
    const platform::view::TreeViewCore &core() const noexcept { return m_core; }
    platform::view::TreeViewCore &core() noexcept { return m_core; }
    QHeaderView *header() const noexcept { return m_header; }
    int rowHeight() const noexcept { return m_core.RowHeight(); }
    // The first row in sight.
    std::uint64_t topRow() const noexcept { return m_core.TopRow(); }
    // Where row `row` is drawn, in viewport coordinates.
    QRect rowRect(std::uint64_t row) const;
    // The node drawn at a viewport point, or null.
    PVirtualNode nodeAt(const QPoint &point) const;
    // A cell's text from the tree; a failure is reported after the paint.
    QString cellText(PVirtualNode node, TColumnIndex column, TVSTTextType type);
    // The same for a paint that draws it at once: no copy, the text lives in
    // the view's buffer until the next call.
    QString paintedText(PVirtualNode node, TColumnIndex column, TVSTTextType type);

    // What the tree tells its view.
    void nodesInserted(PVirtualNode parent, unsigned first, unsigned count);
    void expansionChanged(PVirtualNode node);
    void focusChanged(PVirtualNode from, PVirtualNode to);
    void structureChanged();
    void syncHeader();
    void syncOptions();
    // The colours the layout declares for the list and its text.
    void setDeclaredColour(TColor colour);
    void setDeclaredTextColour(TColor colour);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // ViewHost
    void Invalidate(const platform::view::ViewRect &rect) override;
    void Scrolled(int dx, int dy) override;
    void ShowScrollBars() override;
    void PanningChanged(bool active) override;
    void TakeFocus() override;
    void ReportError(std::exception_ptr error) override;
    void RequestTurnEnd() override;

    void connectScrollBar(QScrollBar *bar, platform::view::ScrollAxis axis);
    void updateHeaderGeometry();
    void paintFrame(QPainter &painter);
    // The declared colours as the palette has them now.
    platform::backend::ListColours listColours() const;
    void paintRow(QPainter &painter, const platform::view::RowPaint &row,
                  const platform::backend::ListColours &colours);
    void paintDecoration(QPainter &painter, const platform::view::RowPaint &row,
                         const platform::backend::ListColours &colours) const;
    void paintPanMark(QPainter &painter, const platform::view::ViewRect &box,
                      const platform::backend::ListColours &colours) const;
    // Screen readers hear of the focused cell, and of rows added or replaced.
    void announceFocus();
    void announceRows(PVirtualNode parent, unsigned first, unsigned count);
    void announceReset();
    // The tree's answer into `into`; a failure leaves it empty.
    void fetchText(PVirtualNode node, TColumnIndex column, TVSTTextType type, WideString &into);

    TVirtualStringTree &m_tree;
    FontCache &m_fonts;
    platform::view::TreeViewCore m_core;
    QHeaderView *m_header;
    QtHeaderModel *m_headerModel;
    QTimer m_panTimer;
    QElapsedTimer m_panClock;
    bool m_syncingHeader = false;
    bool m_showingScrollBars = false;
    TColor m_colour = clWindow;
    TColor m_textColour = clWindowText;
    // Buffers reused cell after cell: cellText's, and the one paintedText lends.
    WideString m_cellText;
    WideString m_paintedText;
};

} // namespace platform::qt
