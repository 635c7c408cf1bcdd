#include "qt/QtTreeView.h"

#include "forms/Application.h"
#include "qt/QtFontMapping.h"
#include "qt/QtHeaderModel.h"
#include "qt/QtHeaderView.h"
#include "qt/QtTreeAccessible.h"
#include "tree/VirtualStringTree.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <climits>
#include <exception>

namespace platform::qt {

namespace {

constexpr int textMargin = 2;

bool HasNextSibling(TVirtualStringTree &tree, PVirtualNode node)
{
    PVirtualNode parent = node->Parent == tree.RootNode() ? nullptr : node->Parent;
    return node->Index + 1 < tree.ChildCount(parent);
}

} // namespace

QtTreeView::QtTreeView(TVirtualStringTree &tree)
    : tree_(tree), header_(new QtHeaderView(this)), headerModel_(new QtHeaderModel(tree, this))
{
    InstallTreeAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    header_->setModel(headerModel_);
    header_->setStretchLastSection(false);
    header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header_->setFirstSectionMovable(true);
    header_->setFocusPolicy(Qt::NoFocus);
    header_->setHighlightSections(false);
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!syncing_ && logical < tree_.Header().ColumnCount()) {
            DispatchMessage([&] {
                tree_.Header().ColumnResized(logical, size);
                const int bounded = tree_.Header().Column(logical).Width;
                if (bounded != size)
                    header_->resizeSection(logical, bounded);
            });
        }
        UpdateScrollBars();
        viewport()->update();
    });
    connect(header_, &QHeaderView::sectionMoved, this, [this](int, int, int) {
        if (!syncing_) {
            DispatchMessage([&] {
                std::vector<TColumnIndex> order;
                for (int visual = 0; visual < header_->count(); ++visual)
                    order.push_back(header_->logicalIndex(visual));
                tree_.Header().ColumnMoved(order);
            });
        }
        viewport()->update();
    });
    SyncHeader();
    SyncOptions();
}

int QtTreeView::RowHeight() const noexcept
{
    return std::max(1, tree_.DefaultNodeHeight());
}

std::uint64_t QtTreeView::TopRow() const noexcept
{
    return static_cast<std::uint64_t>(verticalScrollBar()->value()) / static_cast<std::uint64_t>(RowHeight());
}

QRect QtTreeView::RowRect(std::uint64_t row) const
{
    const long long y = static_cast<long long>(row) * RowHeight() - verticalScrollBar()->value();
    const int clamped = static_cast<int>(std::clamp<long long>(y, INT_MIN / 2, INT_MAX / 2));
    return {0, clamped, viewport()->width(), RowHeight()};
}

PVirtualNode QtTreeView::NodeAt(const QPoint &point) const
{
    if (point.y() < 0)
        return nullptr;
    const std::uint64_t row =
        (static_cast<std::uint64_t>(verticalScrollBar()->value()) + static_cast<std::uint64_t>(point.y())) /
        static_cast<std::uint64_t>(RowHeight());
    return tree_.GetNodeAtRow(row);
}

void QtTreeView::EnsureVisible(PVirtualNode node)
{
    if (!node || !tree_.IsVisible(node))
        return;
    // Rows added earlier in this turn of the loop are not in the range yet;
    // scrolling to one of them must not stop at the old end.
    if (scrollBarUpdatePending_)
        UpdateScrollBars();
    const QRect rect = RowRect(tree_.GetRowOf(node));
    QScrollBar *bar = verticalScrollBar();
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() + 1 - viewport()->height());
}

TColumnIndex QtTreeView::ColumnOfSection(int section) const noexcept
{
    return tree_.Header().ColumnCount() == 0 ? NoColumn : section;
}

int QtTreeView::IndentOf(unsigned level) const noexcept
{
    const bool root = tree_.TreeOptions().PaintOptions.Contains(toShowRoot);
    return tree_.Indent() * static_cast<int>(level + (root ? 1 : 0));
}

void QtTreeView::UpdateScrollBars()
{
    const int h = RowHeight();
    const std::uint64_t rows = tree_.VisibleCount();
    // A scroll bar counts in int: beyond that many pixels the last rows are
    // reached by keyboard only.
    const long long total = std::min<long long>(static_cast<long long>(rows) * h, INT_MAX);
    QScrollBar *v = verticalScrollBar();
    v->setSingleStep(h);
    v->setPageStep(std::max(h, viewport()->height()));
    v->setRange(0, static_cast<int>(std::max<long long>(0, total - viewport()->height())));

    QScrollBar *hbar = horizontalScrollBar();
    hbar->setSingleStep(20);
    hbar->setPageStep(std::max(1, viewport()->width()));
    hbar->setRange(0, std::max(0, header_->length() - viewport()->width()));
}

void QtTreeView::ScheduleScrollBarUpdate()
{
    // Every range change of a scroll bar posts an event of its own; presses
    // that come faster than the loop turns share one update instead.
    if (scrollBarUpdatePending_)
        return;
    scrollBarUpdatePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            scrollBarUpdatePending_ = false;
            UpdateScrollBars();
        },
        Qt::QueuedConnection);
}

void QtTreeView::UpdateHeaderGeometry()
{
    const bool visible = tree_.Header().Options.Contains(hoVisible);
    const int height = visible ? tree_.Header().Height : 0;
    setViewportMargins(0, height, 0, 0);
    const QRect vg = viewport()->geometry();
    header_->setGeometry(vg.left(), vg.top() - height, vg.width(), height);
    header_->setVisible(visible);
}

void QtTreeView::SyncHeader()
{
    const TVTHeader &settings = tree_.Header();
    syncing_ = true;
    headerModel_->reload();
    header_->setSectionsMovable(settings.Options.Contains(hoDrag));
    header_->setSectionResizeMode(settings.Options.Contains(hoColumnResize) ? QHeaderView::Interactive
                                                                            : QHeaderView::Fixed);
    header_->setFont(MapFont(settings.Font));
    int minWidth = TVirtualTreeColumn::DefaultMinWidth;
    int maxWidth = TVirtualTreeColumn::DefaultMaxWidth;
    for (int i = 0; i < settings.ColumnCount(); ++i) {
        minWidth = std::min(minWidth, settings.Column(i).MinWidth);
        maxWidth = std::max(maxWidth, settings.Column(i).MaxWidth);
    }
    header_->setMinimumSectionSize(minWidth);
    header_->setMaximumSectionSize(maxWidth);
    if (settings.ColumnCount() == 0)
        header_->resizeSection(0, std::max(minWidth, viewport()->width()));
    for (int i = 0; i < settings.ColumnCount() && i < header_->count(); ++i)
        header_->resizeSection(i, settings.Column(i).Width);
    const auto order = settings.ColumnsInPositionOrder();
    for (int visual = 0; visual < static_cast<int>(order.size()) && visual < header_->count(); ++visual)
        header_->moveSection(header_->visualIndex(order[static_cast<std::size_t>(visual)]), visual);
    syncing_ = false;
    UpdateHeaderGeometry();
    UpdateScrollBars();
    viewport()->update();
}

void QtTreeView::SyncOptions()
{
    UpdateScrollBars();
    viewport()->update();
}

void QtTreeView::NodesInserted(PVirtualNode parent, unsigned first, unsigned count)
{
    ScheduleScrollBarUpdate();
    AnnounceNodesInserted(*this, parent, first, count);
    if (parent && !tree_.IsVisible(parent))
        return;
    // Only rows from the new nodes' elder sibling (its line now continues)
    // down can look different; below the view nothing needs painting.
    std::uint64_t from = 0;
    if (parent && !tree_.Expanded(parent))
        from = tree_.GetRowOf(parent); // only its button appears
    else if (PVirtualNode elder = first > 0 ? tree_.GetChild(parent, first - 1) : parent)
        from = tree_.GetRowOf(elder);
    const QRect rect = RowRect(from);
    if (rect.top() < viewport()->height())
        viewport()->update(0, std::max(0, rect.top()), viewport()->width(), viewport()->height());
}

void QtTreeView::StructureChanged()
{
    UpdateScrollBars();
    viewport()->update();
    AnnounceStructureChanged(*this);
}

void QtTreeView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateHeaderGeometry();
    UpdateScrollBars();
}

void QtTreeView::scrollContentsBy(int dx, int dy)
{
    header_->setOffset(horizontalScrollBar()->value());
    if (dx != 0)
        viewport()->update();
    else
        viewport()->scroll(0, dy);
}

void QtTreeView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const int h = RowHeight();
    const int value = verticalScrollBar()->value();
    std::uint64_t row =
        static_cast<std::uint64_t>(value + std::max(0, exposed.top())) / static_cast<std::uint64_t>(h);
    int y = static_cast<int>(static_cast<long long>(row) * h - value);
    for (PVirtualNode node = tree_.GetNodeAtRow(row); node && y <= exposed.bottom();
         node = tree_.GetNextVisible(node), y += h)
        PaintRow(painter, node, y, exposed);
}

void QtTreeView::PaintRow(QPainter &painter, PVirtualNode node, int y, const QRect &exposed)
{
    const auto &options = tree_.TreeOptions();
    const bool fullRow = options.SelectionOptions.Contains(toFullRowSelect);
    const bool selected = tree_.Selected(node);
    const bool active = hasFocus();
    const unsigned level = tree_.GetNodeLevel(node);
    const int h = RowHeight();
    const TColumnIndex mainColumn = tree_.Header().ColumnCount() == 0 ? NoColumn : tree_.Header().MainColumn;
    const QPalette &pal = palette();
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;

    for (int visual = 0; visual < header_->count(); ++visual) {
        const int section = header_->logicalIndex(visual);
        if (header_->isSectionHidden(section))
            continue;
        const int x = header_->sectionViewportPosition(section);
        const int width = header_->sectionSize(section);
        if (x > exposed.right() || x + width <= exposed.left())
            continue;
        const TColumnIndex column = ColumnOfSection(section);
        const bool isMain = column == mainColumn;
        int textLeft = x;
        painter.save();
        painter.setClipRect(QRect(x, y, width, h));
        if (isMain) {
            textLeft += IndentOf(level);
            PaintLines(painter, node, level, x, y);
        }
        const QRect cell(textLeft, y, std::max(0, x + width - textLeft), h);
        const bool highlight = selected && (fullRow || isMain);
        if (highlight)
            painter.fillRect(cell, pal.color(group, QPalette::Highlight));
        const QString text = CellText(node, column, ttNormal);
        const QRect textRect = cell.adjusted(textMargin, 0, -textMargin, 0);
        painter.setPen(pal.color(group, highlight ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics metrics(font());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         metrics.elidedText(text, Qt::ElideRight, textRect.width()));
        if (options.PaintOptions.Contains(toShowStaticText)) {
            const int sx = textRect.left() + metrics.horizontalAdvance(text) + 2 * textMargin;
            painter.setPen(pal.color(QPalette::Disabled, QPalette::Text));
            painter.drawText(QRect(sx, y, std::max(0, textRect.right() - sx), h),
                             Qt::AlignVCenter | Qt::AlignLeft, CellText(node, column, ttStatic));
        }
        if (isMain && active && node == tree_.FocusedNode() &&
            !options.PaintOptions.Contains(toHideFocusRect)) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = cell;
            focus.backgroundColor = pal.color(group, highlight ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
        painter.restore();
    }
}

QString QtTreeView::CellText(PVirtualNode node, TColumnIndex column, TVSTTextType type)
{
    try {
        const WideString text = tree_.GetText(node, column, type);
        return QString::fromUtf16(text.c_bstr(), text.Length());
    } catch (...) {
        // No error box may open inside a paint: the failure is reported as
        // the next message, once however many cells failed.
        if (!errorPending_) {
            errorPending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this, error = std::current_exception()] {
                    errorPending_ = false;
                    DispatchMessage([&] { std::rethrow_exception(error); });
                },
                Qt::QueuedConnection);
        }
        return {};
    }
}

void QtTreeView::PaintLines(QPainter &painter, PVirtualNode node, unsigned level, int x, int y) const
{
    const auto &paint = tree_.TreeOptions().PaintOptions;
    const int depth = static_cast<int>(level) - (paint.Contains(toShowRoot) ? 0 : 1);
    if (depth < 0)
        return;
    const int indent = tree_.Indent();
    const int h = RowHeight();
    const int mid = y + h / 2;
    const auto jointX = [&](int d) { return x + d * indent + indent / 2; };
    const int jx = jointX(depth);

    if (paint.Contains(toShowTreeLines)) {
        QPen pen(palette().color(QPalette::Mid));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        const bool firstOfAll = node->Parent == tree_.RootNode() && node->Index == 0;
        const bool hasNext = HasNextSibling(tree_, node);
        painter.drawLine(jx, firstOfAll ? mid : y, jx, hasNext ? y + h - 1 : mid);
        painter.drawLine(jx, mid, x + (depth + 1) * indent - 1, mid);
        int d = depth - 1;
        for (PVirtualNode a = node->Parent; a != tree_.RootNode() && d >= 0; a = a->Parent, --d)
            if (HasNextSibling(tree_, a))
                painter.drawLine(jointX(d), y, jointX(d), y + h - 1);
    }
    if (paint.Contains(toShowButtons) && tree_.HasChildren(node)) {
        const QRect box(jx - 4, mid - 4, 8, 8);
        painter.fillRect(box, palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(box);
        painter.drawLine(box.left() + 2, mid, box.right() - 2, mid);
        if (!tree_.Expanded(node))
            painter.drawLine(jx, box.top() + 2, jx, box.bottom() - 2);
    }
}

bool QtTreeView::OnButton(PVirtualNode node, const QPoint &point) const
{
    if (!node || !tree_.HasChildren(node))
        return false;
    const int section = tree_.Header().ColumnCount() == 0 ? 0 : tree_.Header().MainColumn;
    const unsigned level = tree_.GetNodeLevel(node);
    const int left = header_->sectionViewportPosition(section) + IndentOf(level) - tree_.Indent();
    return point.x() >= left && point.x() < left + tree_.Indent();
}

void QtTreeView::Focus(PVirtualNode node)
{
    if (!node)
        return;
    const PVirtualNode before = tree_.FocusedNode();
    DispatchMessage([&] { tree_.SetFocusedNode(node); });
    EnsureVisible(node);
    if (tree_.FocusedNode() != before)
        AnnounceFocus(*this);
}

void QtTreeView::keyPressEvent(QKeyEvent *event)
{
    PVirtualNode focused = tree_.FocusedNode();
    const auto rowsPerPage = [&] { return std::max<std::uint64_t>(1, viewport()->height() / RowHeight()); };
    const auto nodeAtRow = [&](long long row) {
        const long long last = static_cast<long long>(tree_.VisibleCount()) - 1;
        return tree_.GetNodeAtRow(
            static_cast<std::uint64_t>(std::clamp<long long>(row, 0, std::max(0LL, last))));
    };
    const long long row = focused ? static_cast<long long>(tree_.GetRowOf(focused)) : -1;
    switch (event->key()) {
    case Qt::Key_Down:
        Focus(focused ? tree_.GetNextVisible(focused) : nodeAtRow(0));
        break;
    case Qt::Key_Up:
        Focus(focused ? tree_.GetPreviousVisible(focused) : nodeAtRow(0));
        break;
    case Qt::Key_PageDown:
        Focus(nodeAtRow(row < 0 ? 0 : row + static_cast<long long>(rowsPerPage()) - 1));
        break;
    case Qt::Key_PageUp:
        Focus(nodeAtRow(row < 0 ? 0 : row - static_cast<long long>(rowsPerPage()) + 1));
        break;
    case Qt::Key_Home:
        Focus(nodeAtRow(0));
        break;
    case Qt::Key_End:
        Focus(nodeAtRow(static_cast<long long>(tree_.VisibleCount()) - 1));
        break;
    case Qt::Key_Plus:
    case Qt::Key_Right:
        if (focused && tree_.HasChildren(focused) && !tree_.Expanded(focused))
            DispatchMessage([&] { tree_.SetExpanded(focused, true); });
        else if (event->key() == Qt::Key_Right && focused && tree_.Expanded(focused))
            Focus(tree_.GetChild(focused, 0));
        break;
    case Qt::Key_Minus:
    case Qt::Key_Left:
        if (focused && tree_.Expanded(focused))
            DispatchMessage([&] { tree_.SetExpanded(focused, false); });
        else if (event->key() == Qt::Key_Left && focused && focused->Parent != tree_.RootNode())
            Focus(focused->Parent);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void QtTreeView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    PVirtualNode node = NodeAt(event->position().toPoint());
    if (!node)
        return;
    if (event->button() == Qt::LeftButton && OnButton(node, event->position().toPoint())) {
        DispatchMessage([&] { tree_.SetExpanded(node, !tree_.Expanded(node)); });
        return;
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        Focus(node);
}

void QtTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    PVirtualNode node = NodeAt(event->position().toPoint());
    if (node && tree_.HasChildren(node) && tree_.TreeOptions().MiscOptions.Contains(toToggleOnDblClick))
        DispatchMessage([&] { tree_.SetExpanded(node, !tree_.Expanded(node)); });
    else
        mousePressEvent(event);
}

void QtTreeView::UpdateFocusedRow()
{
    // Focus changes only the focused row's look (its highlight and focus rect).
    PVirtualNode focused = tree_.FocusedNode();
    if (focused && tree_.IsVisible(focused))
        viewport()->update(RowRect(tree_.GetRowOf(focused)));
}

void QtTreeView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    UpdateFocusedRow();
    AnnounceFocusIn(*this);
}

void QtTreeView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    UpdateFocusedRow();
}

} // namespace platform::qt
