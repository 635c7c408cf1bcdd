#include "qt/QtTreeView.h"

#include "forms/Application.h"
#include "qt/QtFontMapping.h"
#include "qt/QtHeaderModel.h"
#include "qt/QtHeaderView.h"
#include "qt/QtStretchedPaint.h"
#include "qt/QtSystemColours.h"
#include "qt/QtWideText.h"
#include "tree/VirtualStringTree.h"
#include "tree/view/AccessibleTreeModel.h"
#include "tree/view/FocusFrame.h"
#include "tree/view/FocusRing.h"
#include "tree/view/PanMark.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <exception>
#include <optional>

namespace platform::qt {

using namespace platform::view;

namespace {

// Empty for buttons the core has no name for, such as back and forward; the mouse handlers then
// leave the core alone.
std::optional<MouseButton> ButtonOf(Qt::MouseButton button) noexcept
{
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

// A key without a name here becomes Other rather than nothing, so the core still hears of the
// press and decides whether it is handled.
ViewKey KeyOf(int key) noexcept
{
    switch (key) {
    case Qt::Key_Up:
        return ViewKey::Up;
    case Qt::Key_Down:
        return ViewKey::Down;
    case Qt::Key_PageUp:
        return ViewKey::PageUp;
    case Qt::Key_PageDown:
        return ViewKey::PageDown;
    case Qt::Key_Home:
        return ViewKey::Home;
    case Qt::Key_End:
        return ViewKey::End;
    case Qt::Key_Left:
        return ViewKey::Left;
    case Qt::Key_Right:
        return ViewKey::Right;
    case Qt::Key_Plus:
        return ViewKey::Plus;
    case Qt::Key_Minus:
        return ViewKey::Minus;
    case Qt::Key_Backspace:
        return ViewKey::Backspace;
    case Qt::Key_Escape:
        return ViewKey::Escape;
    default:
        return ViewKey::Other;
    }
}

// SliderNoAction gives nothing, and the scroll bar handler then changes neither the core nor the
// bar.
std::optional<ScrollAction> ActionOf(int action) noexcept
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return ScrollAction::LineBack;
    case QAbstractSlider::SliderSingleStepAdd:
        return ScrollAction::LineForward;
    case QAbstractSlider::SliderPageStepSub:
        return ScrollAction::PageBack;
    case QAbstractSlider::SliderPageStepAdd:
        return ScrollAction::PageForward;
    case QAbstractSlider::SliderToMinimum:
        return ScrollAction::ToStart;
    case QAbstractSlider::SliderToMaximum:
        return ScrollAction::ToEnd;
    case QAbstractSlider::SliderMove:
        return ScrollAction::Thumb;
    default:
        return std::nullopt;
    }
}

QRect ToQRect(const ViewRect &r)
{
    return {r.left, r.top, r.width, r.height};
}

// Rows are counted in 64 bits but Qt's accessibility events take int: row 3000000000 becomes
// 2147483647 instead of turning negative.
int ClampToInt(std::uint64_t value) noexcept
{
    return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

} // namespace

QtTreeView::QtTreeView(TVirtualStringTree &tree, FontCache &fonts, QWidget *parent)
    : QAbstractScrollArea(parent), m_tree(tree), m_fonts(fonts), m_core(tree, *this),
      m_header(new QtHeaderView(this)), m_headerModel(new QtHeaderModel(tree, this))
{
    // The rows' background is painted in the list's colours of the moment,
    // over nothing Qt fills first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    connectScrollBar(verticalScrollBar(), ScrollAxis::Vertical);
    connectScrollBar(horizontalScrollBar(), ScrollAxis::Horizontal);

    m_panTimer.setInterval(PanningMode::TickMs);
    connect(&m_panTimer, &QTimer::timeout, this, [this] {
        const auto elapsed = static_cast<int>(std::min<qint64>(m_panClock.restart(), 1000));
        m_core.PanTick(elapsed);
    });

    m_header->setModel(m_headerModel);
    // The layout's left is the screen's left: a painter follows the
    // application's direction, so every left here is an absolute one.
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!m_syncingHeader && logical < m_tree.Header().ColumnCount()) {
            DispatchMessage([&] {
                m_tree.Header().ColumnResized(logical, size);
                const int bounded = m_tree.Header().Column(logical).Width;
                if (bounded != size)
                    m_header->resizeSection(logical, bounded);
            });
        }
        m_core.StructureChanged();
    });
    connect(m_header, &QHeaderView::sectionMoved, this, [this](int, int, int) {
        if (!m_syncingHeader) {
            DispatchMessage([&] {
                std::vector<TColumnIndex> order;
                for (int visual = 0; visual < m_header->count(); ++visual)
                    order.push_back(m_header->logicalIndex(visual));
                m_tree.Header().ColumnMoved(order);
            });
        }
        m_core.StructureChanged();
    });
    // No sync here: a new tree's header is hidden, and the header a layout
    // gives it, read after the view is made, syncs it.
}

void QtTreeView::connectScrollBar(QScrollBar *bar, ScrollAxis axis)
{
    // The core owns the position: a user's action on the bar is applied
    // there, and the bar is then set to the core's answer.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, axis](int action) {
        if (const auto scroll = ActionOf(action)) {
            // Qt raises this signal before it changes the bar's value, so the place asked for is
            // in sliderPosition(), not value(). Setting the slider position below replaces it with
            // the core's answer, which Qt then takes as the value.
            m_core.ScrollBar(axis, *scroll, bar->sliderPosition());
            bar->setSliderPosition(m_core.Scroll(axis).NativeValue());
        }
    });
    connect(bar, &QAbstractSlider::valueChanged, this, [this, axis](int value) {
        // Catches value changes that come without an action. The view's own updates and a value
        // the core already has are skipped, or the core would be told of a position it had just
        // given out.
        if (!m_showingScrollBars && value != m_core.Scroll(axis).NativeValue())
            m_core.ScrollBar(axis, ScrollAction::Thumb, value);
    });
}

QRect QtTreeView::rowRect(std::uint64_t row) const
{
    return ToQRect(m_core.RowRect(row));
}

PVirtualNode QtTreeView::nodeAt(const QPoint &point) const
{
    return m_core.NodeAt({point.x(), point.y()});
}

void QtTreeView::ShowScrollBars()
{
    // setRange can clamp the old value and emit valueChanged before setValue runs: cutting a range
    // of 0 to 100 down to 0 to 40 moves a bar from 90 to 40. The flag keeps such halfway values
    // from the core.
    m_showingScrollBars = true;
    for (const ScrollAxis axis : {ScrollAxis::Vertical, ScrollAxis::Horizontal}) {
        const ScrollModel &model = m_core.Scroll(axis);
        QScrollBar *bar = axis == ScrollAxis::Vertical ? verticalScrollBar() : horizontalScrollBar();
        bar->setRange(0, model.NativeMaximum());
        bar->setPageStep(model.NativePage());
        bar->setSingleStep(model.NativeLine());
        bar->setValue(model.NativeValue());
    }
    m_showingScrollBars = false;
    // The header is a widget of its own and does not move with the viewport, so it takes the same
    // horizontal offset as the cells.
    m_header->setOffset(m_core.HorizontalOffset());
}

void QtTreeView::Invalidate(const ViewRect &rect)
{
    viewport()->update(ToQRect(rect));
}

void QtTreeView::Scrolled(int dx, int dy)
{
    // Shifts the pixels already drawn; Qt then asks for a paint of the strip this uncovers.
    viewport()->scroll(dx, dy);
}

void QtTreeView::PanningChanged(bool active)
{
    // Without a button held, Qt reports pointer moves only while tracking.
    viewport()->setMouseTracking(active);
    if (active) {
        viewport()->setCursor(Qt::SizeAllCursor);
        // Started afresh for each pan and before the timer, so the first tick measures from here
        // and does not count the pause since the last pan.
        m_panClock.start();
        m_panTimer.start();
    } else {
        viewport()->unsetCursor();
        m_panTimer.stop();
    }
}

void QtTreeView::TakeFocus()
{
    // Qt has given the list the focus already: its policy takes a press of
    // any button.
}

// Reserves a strip above the viewport through its top margin and lays the header there. A hidden
// header has height 0, so the rows begin at the top.
void QtTreeView::updateHeaderGeometry()
{
    const bool visible = m_tree.Header().Options.Contains(hoVisible);
    const int height = visible ? m_tree.Header().Height : 0;
    setViewportMargins(0, height, 0, 0);
    // Read after the margins are set, because they move the viewport. With a frame of 1 and a
    // header height of 20, the viewport starts at 21 and the header at 1.
    const QRect vg = viewport()->geometry();
    m_header->setGeometry(vg.left(), vg.top() - height, vg.width(), height);
    m_header->setVisible(visible);
}

void QtTreeView::syncHeader()
{
    const TVTHeader &settings = m_tree.Header();
    m_syncingHeader = true;
    m_headerModel->reload();
    m_header->setSectionsMovable(settings.Options.Contains(hoDrag));
    m_header->setSectionResizeMode(settings.Options.Contains(hoColumnResize) ? QHeaderView::Interactive
                                                                             : QHeaderView::Fixed);
    m_header->setFont(m_fonts.Font(settings.Font));
    // Qt's own least width would stop a drag short of a column's; its
    // greatest would cut down a width the program sets. The columns' own
    // bounds hold each width the user gives (see sectionResized above).
    int minWidth = TVirtualTreeColumn::DefaultMinWidth;
    for (int i = 0; i < settings.ColumnCount(); ++i)
        minWidth = std::min(minWidth, settings.Column(i).MinWidth);
    m_header->setMinimumSectionSize(minWidth);
    for (int i = 0; i < settings.ColumnCount(); ++i)
        m_header->resizeSection(i, settings.Column(i).Width);
    const auto order = settings.ColumnsInPositionOrder();
    for (int visual = 0; visual < static_cast<int>(order.size()); ++visual)
        m_header->moveSection(m_header->visualIndex(order[static_cast<std::size_t>(visual)]), visual);
    m_syncingHeader = false;
    updateHeaderGeometry();
    // The core has heard of the new columns: the reload resizes every
    // section, and each resize restructures it (sectionResized above).
}

void QtTreeView::syncOptions()
{
    // The view keeps no copy of the options, so it only has the core work things out again; unlike
    // structureChanged, it announces nothing to screen readers.
    m_core.StructureChanged();
}

void QtTreeView::setDeclaredColour(TColor colour)
{
    m_colour = colour;
    viewport()->update();
}

void QtTreeView::setDeclaredTextColour(TColor colour)
{
    m_textColour = colour;
    viewport()->update();
}

platform::backend::ListColours QtTreeView::listColours() const
{
    const platform::backend::SystemScheme scheme = SchemeOf(palette());
    return platform::backend::ListColoursOf(scheme, platform::backend::ResolveColour(m_colour, scheme),
                                            platform::backend::ResolveColour(m_textColour, scheme));
}

void QtTreeView::nodesInserted(PVirtualNode parent, unsigned first, unsigned count)
{
    // The core hears first, so that a screen reader asking about the new rows when they are
    // announced meets a core that knows of them.
    m_core.NodesInserted(parent, first, count);
    announceRows(parent, first, count);
}

void QtTreeView::expansionChanged(PVirtualNode node)
{
    m_core.ExpansionChanged(node);
    // Folding or unfolding can add or remove many rows at once, so a reset is announced rather
    // than a range.
    announceReset();
}

void QtTreeView::focusChanged(PVirtualNode from, PVirtualNode to)
{
    m_core.FocusChanged(from, to);
    announceFocus();
}

void QtTreeView::structureChanged()
{
    m_core.StructureChanged();
    announceReset();
}

void QtTreeView::resizeEvent(QResizeEvent *)
{
    updateHeaderGeometry();
    m_core.SetViewportSize(viewport()->width(), viewport()->height());
    // Without columns the one section spans the list; it is no column's, so
    // its resize reaches no column. (Qt ignores a section it does not have,
    // and keeps this one's width when the header is synced.)
    if (m_tree.Header().ColumnCount() == 0)
        m_header->resizeSection(0, std::max(TVirtualTreeColumn::DefaultMinWidth, viewport()->width()));
}

void QtTreeView::scrollContentsBy(int, int)
{
    // The core moves the rows (Scrolled) and the header (ShowScrollBars).
}

void QtTreeView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const platform::backend::ListColours colours = listColours();
    painter.fillRect(event->rect(), ToQColor(colours.background));
    // Rect by rect: a focus move repaints two rows, not all between them.
    for (const QRect &exposed : event->region()) {
        const RowsToPaint rows =
            m_core.RowsIn({exposed.left(), exposed.top(), exposed.width(), exposed.height()});
        int y = rows.top;
        PVirtualNode node = rows.first;
        const ViewRect area{exposed.left(), exposed.top(), exposed.width(), exposed.height()};
        for (std::uint64_t i = 0; node && i < rows.count;
             ++i, node = m_tree.GetNextVisible(node), y += rowHeight())
            paintRow(painter, m_core.PaintOf(node, y, area), colours);
    }
    if (const std::optional<ViewRect> mark = m_core.PanMark();
        mark && event->region().intersects(QRect(mark->left, mark->top, mark->width, mark->height)))
        paintPanMark(painter, *mark, colours);
}

void QtTreeView::paintPanMark(QPainter &painter, const ViewRect &box,
                              const platform::backend::ListColours &colours) const
{
    const PanMarkShape shape = PanMarkIn(box);
    const QColor text = ToQColor(colours.text);
    const auto polygon = [](const std::array<ViewPoint, 3> &points) {
        QPolygon p;
        for (const ViewPoint &point : points)
            p << QPoint(point.x, point.y);
        return p;
    };
    // The last thing the paint draws: what it sets here is left as it is.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(text, 1));
    painter.setBrush(ToQColor(colours.background));
    painter.drawEllipse(QRectF(shape.ring.left, shape.ring.top, shape.ring.width, shape.ring.height)
                            .adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(text);
    painter.drawPolygon(polygon(shape.up));
    painter.drawPolygon(polygon(shape.down));
    painter.drawRect(shape.dot.left, shape.dot.top, shape.dot.width, shape.dot.height);
}

bool QtTreeView::event(QEvent *event)
{
    // The rows are drawn in colours read at each paint: a new palette (the
    // application's, or a theme's) needs them drawn again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        viewport()->update();
    if (event->type() != QEvent::Paint)
        return QAbstractScrollArea::event(event);
    QPainter painter(this);
    paintFrame(painter);
    // Over the style's frame, so that it shows on every style.
    if (const auto ring = FocusRingOf(hasFocus(), width(), height(), frameWidth())) {
        painter.setPen(ToQColor(listColours().focusRing));
        painter.drawRect(ring->left, ring->top, ring->width - 1, ring->height - 1);
    }
    return true;
}

void QtTreeView::paintFrame(QPainter &painter)
{
    // What the scroll area paints itself: the corner between two scroll bars,
    // and the style's frame, stretched (some styles stroke it as long lines).
    const QWidget *vertical = verticalScrollBar()->parentWidget();
    const QWidget *horizontal = horizontalScrollBar()->parentWidget();
    if (!cornerWidget() && vertical->isVisible() && horizontal->isVisible()) {
        QStyleOption corner;
        corner.initFrom(this);
        corner.rect = QRect(vertical->x(), horizontal->y(), vertical->width(), horizontal->height());
        style()->drawPrimitive(QStyle::PE_PanelScrollAreaCorner, &corner, &painter, this);
    }
    // Room for rounded corners.
    const int edge = std::max(frameWidth(), 1) + 2;
    PaintStretched(painter, frameRect(), Qt::Horizontal | Qt::Vertical, edge,
                   [this](QPainter &small, const QRect &rect) {
                       QStyleOptionFrame option;
                       initStyleOption(&option);
                       option.rect = rect;
                       style()->drawControl(QStyle::CE_ShapedFrame, &option, &small, this);
                   });
}

namespace {

// A focused row's frame, dotted and drawn always, as native lists draw it:
// some styles draw theirs only once the keyboard has moved the focus, and
// tint the row. Dotted in the device's own pixels around the device pixels
// `area` fills, so that no edge falls between pixels at a fractional scale.
void PaintFocusFrame(QPainter &painter, const QRect &area, const QColor &colour)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRectF mapped = toDevice.mapRect(QRectF(area));
    // Where a fill of `area` ends: at the device pixel nearest each edge,
    // halves up.
    const auto edge = [](qreal at) { return static_cast<int>(std::floor(at + 0.5)); };
    const int left = edge(mapped.left()), top = edge(mapped.top());
    const ViewRect box{left, top, edge(mapped.right()) - left, edge(mapped.bottom()) - top};
    QPolygon dots;
    ForEachFocusFrameDot(box, [&](int x, int y) { dots << QPoint(x, y); });
    // Drawn after the cell's clip is gone, in device pixels.
    painter.save();
    painter.setWorldTransform(toDevice.inverted());
    painter.setPen(QPen(colour, 1));
    painter.drawPoints(dots);
    painter.restore();
}

} // namespace

void QtTreeView::paintRow(QPainter &painter, const RowPaint &row,
                          const platform::backend::ListColours &colours)
{
    const QFontMetrics metrics(font());
    for (const CellPaint &cell : row.cells) {
        painter.save();
        painter.setClipRect(ToQRect(cell.clip));
        if (cell.main)
            paintDecoration(painter, row, colours);
        const platform::backend::CellColours selection =
            cell.highlight == Highlight::Focused ? colours.selected : colours.selectedInactive;
        const bool highlight = cell.highlight != Highlight::None;
        if (highlight)
            painter.fillRect(ToQRect(cell.area), ToQColor(selection.fill));
        const QString text = paintedText(row.node, cell.column, ttNormal);
        const QRect textRect = ToQRect(cell.text);
        const QColor ink = ToQColor(highlight ? selection.text : colours.text);
        painter.setPen(ink);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute | Qt::TextSingleLine,
                         metrics.elidedText(text, Qt::ElideRight, textRect.width()));
        if (cell.staticText) {
            const QRect staticRect = ToQRect(cell.StaticTextRect(metrics.horizontalAdvance(text)));
            painter.setPen(ToQColor(colours.staticText));
            painter.drawText(staticRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute,
                             cellText(row.node, cell.column, ttStatic));
        }
        painter.restore();
        if (cell.focusFrame)
            PaintFocusFrame(painter, ToQRect(cell.area), ink);
    }
}

void QtTreeView::paintDecoration(QPainter &painter, const RowPaint &row,
                                 const platform::backend::ListColours &colours) const
{
    const auto line = [&](const LineSegment &s) { painter.drawLine(s.x1, s.y1, s.x2, s.y2); };
    QPolygon dots;
    for (const LineSegment &segment : row.lines)
        ForEachDot(segment, 0, 0, row.linePhase, [&](int px, int py) { dots << QPoint(px, py); });
    painter.setPen(ToQColor(colours.lines));
    painter.drawPoints(dots);
    if (const auto &button = row.button) {
        painter.fillRect(ToQRect(button->inside), ToQColor(colours.background));
        painter.drawRect(ToQRect(button->box).adjusted(0, 0, -1, -1));
        line(button->bar);
        if (button->stem)
            line(*button->stem);
    }
}

QString QtTreeView::cellText(PVirtualNode node, TColumnIndex column, TVSTTextType type)
{
    fetchText(node, column, type, m_cellText);
    // Copied out of the buffer, so the result stays good after the next call.
    return ToQString(m_cellText);
}

QString QtTreeView::paintedText(PVirtualNode node, TColumnIndex column, TVSTTextType type)
{
    fetchText(node, column, type, m_paintedText);
    return LendAsQString(m_paintedText);
}

void QtTreeView::fetchText(PVirtualNode node, TColumnIndex column, TVSTTextType type, WideString &into)
{
    // The buffer may still hold an earlier cell's text, which would show up in this cell if a
    // failed question did not clear it.
    if (!m_core.AskWhilePainting([&] { m_tree.GetText(node, column, type, into); }))
        into.str().clear();
}

void QtTreeView::ReportError(std::exception_ptr error)
{
    // Thrown again inside DispatchMessage, so the error takes the same path as one raised by the
    // header's handlers.
    DispatchMessage([&] { std::rethrow_exception(error); });
}

void QtTreeView::RequestTurnEnd()
{
    // Queued, so TurnEnded runs from the event loop and not inside the core's own call. With the
    // view as context, Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { m_core.TurnEnded(); }, Qt::QueuedConnection);
}

void QtTreeView::keyPressEvent(QKeyEvent *event)
{
    const KeyModifiers modifiers{event->modifiers().testFlag(Qt::ControlModifier)};
    // A key comes accepted; one the list does not use goes on to its parent.
    if (!m_core.KeyDown(KeyOf(event->key()), modifiers))
        QAbstractScrollArea::keyPressEvent(event);
}

void QtTreeView::mousePressEvent(QMouseEvent *event)
{
    // The scroll area hands on its viewport's mouse events, so the point is already in viewport
    // coordinates.
    const QPoint at = event->position().toPoint();
    if (const auto button = ButtonOf(event->button()))
        m_core.MouseDown(*button, {at.x(), at.y()});
}

void QtTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (const auto button = ButtonOf(event->button()))
        m_core.MouseUp(*button, {at.x(), at.y()});
}

void QtTreeView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    m_core.MouseMove({at.x(), at.y()});
}

// Qt sends this in place of the second press, so the core sees a double click as down, up, double
// click, up.
void QtTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (const auto button = ButtonOf(event->button()))
        m_core.MouseDoubleClick(*button, {at.x(), at.y()});
}

void QtTreeView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int lines = QApplication::wheelScrollLines();
    if (delta.y() != 0)
        m_core.Wheel(delta.y(), lines, ScrollAxis::Vertical);
    if (delta.x() != 0)
        m_core.Wheel(delta.x(), lines, ScrollAxis::Horizontal);
}

void QtTreeView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_core.FocusIn();
    // Qt announces the widget itself right after this event: the focused
    // cell is announced later, so that it is what a reader hears last.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(this, &QtTreeView::announceFocus, Qt::QueuedConnection);
}

void QtTreeView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_core.FocusOut();
}

void QtTreeView::announceFocus()
{
    const AccessibleTreeModel model(m_tree, m_core);
    const std::optional<std::uint64_t> row = model.FocusedRow();
    // The focus is checked here too, because the call queued by focusInEvent may arrive after the
    // focus has moved on.
    if (!QAccessible::isActive() || !hasFocus() || !row)
        return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
    // Beyond INT_MAX nothing is announced: a clamped number would name the wrong cell.
    QAccessibleInterface *cell =
        cells && *row <= INT_MAX ? cells->cellAt(static_cast<int>(*row), model.MainColumn()) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    // The one selected node is the focused one.
    QAccessibleEvent selection(cell, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
}

void QtTreeView::announceRows(PVirtualNode parent, unsigned first, unsigned count)
{
    // Nodes under a hidden or folded parent have no rows to announce. A count of 0 must stop here
    // as well, or the last row would come before the first.
    if (!QAccessible::isActive() || count == 0 ||
        (parent && !(m_tree.IsVisible(parent) && m_tree.Expanded(parent))))
        return;
    // New nodes have no children yet: they take one row each.
    const std::uint64_t row = m_tree.GetRowOf(m_tree.GetChild(parent, first));
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::RowsInserted);
    event.setFirstRow(ClampToInt(row));
    // Both ends are included: 3 nodes starting at row 5 give rows 5 to 7.
    event.setLastRow(ClampToInt(row + count - 1));
    event.setFirstColumn(0);
    event.setLastColumn(AccessibleTreeModel(m_tree, m_core).ColumnCount() - 1);
    QAccessible::updateAccessibility(&event);
}

void QtTreeView::announceReset()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

} // namespace platform::qt
