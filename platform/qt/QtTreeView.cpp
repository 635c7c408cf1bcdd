#include "qt/QtTreeView.h"

#include "qt/QtFontMapping.h"
#include "qt/QtTreeModel.h"
#include "vcl/Application.h"
#include "virtualtrees/VirtualStringTree.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vcl::qt {

namespace {

// Paints one cell: its text, the selection only where the tree shows it, and
// the static text after the normal text when the tree asks for that.
class CellDelegate final : public QStyledItemDelegate
{
public:
    CellDelegate(TVirtualStringTree &tree, QtTreeModel &model, QObject *parent)
        : QStyledItemDelegate(parent), tree_(tree), model_(model)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        const bool fullRow = tree_.TreeOptions().SelectionOptions.Contains(toFullRowSelect);
        if (!fullRow && model_.TreeColumn(index.column()) != tree_.Header().MainColumn &&
            tree_.Header().ColumnCount() > 0) {
            cell.state &= ~QStyle::State_Selected;
            cell.state &= ~QStyle::State_HasFocus;
        }
        QStyledItemDelegate::paint(painter, cell, index);
        if (!tree_.TreeOptions().PaintOptions.Contains(toShowStaticText))
            return;
        const QString staticText = model_.Text(index, ttStatic);
        if (staticText.isEmpty())
            return;
        const QString normal = index.data(Qt::DisplayRole).toString();
        const int x = cell.rect.left() + cell.fontMetrics.horizontalAdvance(normal) + 8;
        painter->save();
        painter->setPen(cell.palette.color(QPalette::Disabled, QPalette::Text));
        painter->drawText(QRect(x, cell.rect.top(), cell.rect.right() - x, cell.rect.height()),
                          Qt::AlignVCenter | Qt::AlignLeft, staticText);
        painter->restore();
    }

private:
    TVirtualStringTree &tree_;
    QtTreeModel &model_;
};

} // namespace

QtTreeView::QtTreeView(TVirtualStringTree &tree) : tree_(tree), model_(*new QtTreeModel(tree, this))
{
    setModel(&model_);
    setItemDelegate(new CellDelegate(tree_, model_, this));
    setUniformRowHeights(true);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setAllColumnsShowFocus(false);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);

    QHeaderView *h = header();
    h->setStretchLastSection(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setFirstSectionMovable(true);
    h->setFocusPolicy(Qt::NoFocus);
    connect(h, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (syncing_ || logical >= tree_.Header().ColumnCount())
            return;
        DispatchMessage([&] {
            tree_.Header().ColumnResized(logical, size);
            const int bounded = tree_.Header().Column(logical).Width;
            if (bounded != size)
                header()->resizeSection(logical, bounded);
        });
    });
    connect(h, &QHeaderView::sectionMoved, this, [this](int, int, int) {
        if (syncing_)
            return;
        DispatchMessage([&] {
            std::vector<TColumnIndex> order;
            for (int visual = 0; visual < header()->count(); ++visual)
                order.push_back(header()->logicalIndex(visual));
            tree_.Header().ColumnMoved(order);
        });
    });
    SyncHeader();
    SyncOptions();
}

void QtTreeView::SyncHeader()
{
    const TVTHeader &settings = tree_.Header();
    syncing_ = true;
    QHeaderView *h = header();
    h->setVisible(settings.Options.Contains(hoVisible));
    h->setSectionsMovable(settings.Options.Contains(hoDrag));
    h->setSectionResizeMode(settings.Options.Contains(hoColumnResize) ? QHeaderView::Interactive
                                                                      : QHeaderView::Fixed);
    h->setFont(MapFont(settings.Font));
    h->setFixedHeight(settings.Height);
    int minWidth = TVirtualTreeColumn::DefaultMinWidth;
    int maxWidth = TVirtualTreeColumn::DefaultMaxWidth;
    for (int i = 0; i < settings.ColumnCount(); ++i) {
        minWidth = std::min(minWidth, settings.Column(i).MinWidth);
        maxWidth = std::max(maxWidth, settings.Column(i).MaxWidth);
    }
    h->setMinimumSectionSize(minWidth);
    h->setMaximumSectionSize(maxWidth);
    for (int i = 0; i < settings.ColumnCount() && i < h->count(); ++i)
        h->resizeSection(i, settings.Column(i).Width);
    const auto order = settings.ColumnsInPositionOrder();
    for (int visual = 0; visual < static_cast<int>(order.size()) && visual < h->count(); ++visual)
        h->moveSection(h->visualIndex(order[static_cast<std::size_t>(visual)]), visual);
    syncing_ = false;
}

void QtTreeView::SyncOptions()
{
    const auto &options = tree_.TreeOptions();
    setRootIsDecorated(options.PaintOptions.Contains(toShowRoot));
    setIndentation(tree_.Indent());
    setSelectionMode(options.SelectionOptions.Contains(toMultiSelect) ? ExtendedSelection : SingleSelection);
    setExpandsOnDoubleClick(options.MiscOptions.Contains(toToggleOnDblClick));
    setItemsExpandable(true);
    viewport()->update();
}

void QtTreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const auto &paint = tree_.TreeOptions().PaintOptions;
    PVirtualNode node = model_.NodeOf(index);
    if (!node)
        return;
    const int indent = indentation();
    const int level = static_cast<int>(tree_.GetNodeLevel(node)) + (rootIsDecorated() ? 1 : 0);
    const int mid = rect.top() + rect.height() / 2;
    const auto columnX = [&](int lvl) { return rect.left() + (lvl - 1) * indent + indent / 2; };

    if (paint.Contains(toShowTreeLines) && level > 0) {
        painter->save();
        QPen pen(palette().color(QPalette::Mid));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        // The node's own joint: up to its previous sibling, right to its text,
        // down to its next sibling.
        const int x = columnX(level);
        const bool hasNext =
            node->Index + 1 < tree_.ChildCount(node->Parent == tree_.RootNode() ? nullptr : node->Parent);
        const bool isFirstTop = node->Parent == tree_.RootNode() && node->Index == 0;
        painter->drawLine(x, isFirstTop ? mid : rect.top(), x, hasNext ? rect.bottom() : mid);
        painter->drawLine(x, mid, rect.left() + level * indent, mid);
        // Lines of ancestors that have siblings below.
        int lvl = level - 1;
        for (PVirtualNode a = node->Parent; a && a != tree_.RootNode() && lvl > 0; a = a->Parent, --lvl) {
            const bool more =
                a->Index + 1 < tree_.ChildCount(a->Parent == tree_.RootNode() ? nullptr : a->Parent);
            if (more)
                painter->drawLine(columnX(lvl), rect.top(), columnX(lvl), rect.bottom());
        }
        painter->restore();
    }
    if (paint.Contains(toShowButtons) && !node->Children.empty() && level > 0) {
        const int x = columnX(level);
        const QRect box(x - 4, mid - 4, 8, 8);
        painter->save();
        painter->setPen(palette().color(QPalette::Dark));
        painter->fillRect(box, palette().color(QPalette::Base));
        painter->drawRect(box);
        painter->drawLine(box.left() + 2, mid, box.right() - 2, mid);
        if (!isExpanded(index))
            painter->drawLine(x, box.top() + 2, x, box.bottom() - 2);
        painter->restore();
    }
}

void QtTreeView::keyPressEvent(QKeyEvent *event)
{
    // Tab belongs to the window's focus chain, not to the cells.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace vcl::qt
