/*
 * Lets Qt's item views walk a string tree directly, with each index carrying its node's pointer
 * and no copy of the structure. Views come in through index(), parent() and data(), which turn the
 * index back into a node and ask the tree. In the other direction the tree brackets its changes
 * with the begin and end calls, so that views and persistent indexes follow.
 */
#include "qt/QtTreeModel.h"

#include "vcl/Application.h"
#include "virtualtrees/VirtualStringTree.h"

#include <QMetaObject>
#include <QSize>

#include <exception>

namespace vcl::qt {

QtTreeModel::QtTreeModel(TVirtualStringTree &tree, QObject *parent) : QAbstractItemModel(parent), tree_(tree)
{
}

PVirtualNode QtTreeModel::NodeOf(const QModelIndex &index) const noexcept
{
    // Null stands for the top level here, as Qt's invalid parent index does.
    return index.isValid() ? static_cast<PVirtualNode>(index.internalPointer()) : nullptr;
}

QModelIndex QtTreeModel::IndexOf(PVirtualNode node, int column) const
{
    // Qt expects top-level items to have an invalid parent, so the tree's hidden root must not get
    // an index.
    if (!node || node == tree_.RootNode())
        return {};
    return createIndex(static_cast<int>(node->Index), column, node);
}

TColumnIndex QtTreeModel::TreeColumn(int column) const noexcept
{
    return tree_.Header().ColumnCount() == 0 ? NoColumn : column;
}

QModelIndex QtTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columns_)
        return {};
    PVirtualNode node = tree_.GetChild(NodeOf(parent), static_cast<unsigned>(row));
    return node ? createIndex(row, column, node) : QModelIndex();
}

QModelIndex QtTreeModel::parent(const QModelIndex &child) const
{
    PVirtualNode node = NodeOf(child);
    return node ? IndexOf(node->Parent) : QModelIndex();
}

int QtTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention children hang from column 0 alone; otherwise they would appear once for
    // each column.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(tree_.ChildCount(NodeOf(parent)));
}

int QtTreeModel::columnCount(const QModelIndex &) const
{
    return columns_;
}

QString QtTreeModel::Text(const QModelIndex &index, TVSTTextType type) const
{
    try {
        const WideString text = tree_.GetText(NodeOf(index), TreeColumn(index.column()), type);
        return QString::fromUtf16(text.c_bstr(), text.Length());
    } catch (...) {
        // Views ask while painting, where no error box may open: report the
        // failure as the next message, once however many cells failed.
        if (!errorPending_) {
            errorPending_ = true;
            QMetaObject::invokeMethod(
                const_cast<QtTreeModel *>(this),
                [this, error = std::current_exception()] {
                    // Cleared before the error is raised again, so that a failure during its
                    // display can queue a new report.
                    errorPending_ = false;
                    DispatchMessage([&] { std::rethrow_exception(error); });
                },
                Qt::QueuedConnection);
        }
        return {};
    }
}

QVariant QtTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Text(index, ttNormal);
    case Qt::SizeHintRole:
        // Width 0 leaves the columns' widths to the header; just the node's height matters.
        return QSize(0, NodeOf(index)->NodeHeight);
    default:
        return {};
    }
}

QVariant QtTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= tree_.Header().ColumnCount())
        return {};
    const WideString &text = tree_.Header().Column(section).Text;
    return QString::fromUtf16(text.c_bstr(), text.Length());
}

Qt::ItemFlags QtTreeModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void QtTreeModel::BeginInsert(PVirtualNode parent, unsigned first, unsigned count)
{
    // Qt wants an inclusive last row: first 4 and count 3 give 4 to 6. The count must be at least
    // 1.
    beginInsertRows(IndexOf(parent), static_cast<int>(first), static_cast<int>(first + count - 1));
}

void QtTreeModel::EndReorder()
{
    // Nodes keep their identity; only their rows changed.
    const auto persistent = persistentIndexList();
    QModelIndexList moved;
    // The new row comes from the node's Index, so the tree must have renumbered its nodes by now.
    // BeginReorder has to come before the change.
    for (const QModelIndex &old : persistent)
        moved << IndexOf(NodeOf(old), old.column());
    changePersistentIndexList(persistent, moved);
    emit layoutChanged();
}

void QtTreeModel::ColumnsChanged()
{
    // A tree without columns still shows its nodes in one model column.
    const int wanted = std::max(1, tree_.Header().ColumnCount());
    if (wanted == columns_) {
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
        return;
    }
    // A reset makes views drop their indexes, so it is kept for a changed count; new titles alone
    // need just the signal above.
    beginResetModel();
    columns_ = wanted;
    endResetModel();
}

} // namespace vcl::qt
