#pragma once

#include "virtualtrees/VirtualNode.h"

#include <QAbstractItemModel>

class TVirtualStringTree;

namespace vcl::qt {

// Presents a string tree's nodes to Qt's item views. It holds nothing but the
// tree: every cell's text comes from the tree's OnGetText when a view asks.
class QtTreeModel final : public QAbstractItemModel
{
public:
    QtTreeModel(TVirtualStringTree &tree, QObject *parent);

    PVirtualNode NodeOf(const QModelIndex &index) const noexcept;
    QModelIndex IndexOf(PVirtualNode node, int column = 0) const;
    // The tree's column index shown in model column `column` (-1 when the tree
    // has no columns).
    TColumnIndex TreeColumn(int column) const noexcept;
    // A cell's text; a failure is reported after the current message.
    QString Text(const QModelIndex &index, TVSTTextType type) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Change notifications from the tree.
    void BeginInsert(PVirtualNode parent, unsigned first, unsigned count);
    void EndInsert() { endInsertRows(); }
    void BeginReorder() { emit layoutAboutToBeChanged(); }
    void EndReorder();
    void BeginClear() { beginResetModel(); }
    void EndClear() { endResetModel(); }
    void ColumnsChanged();

private:
    TVirtualStringTree &tree_;
    int columns_ = 1;
    mutable bool errorPending_ = false;
};

} // namespace vcl::qt
