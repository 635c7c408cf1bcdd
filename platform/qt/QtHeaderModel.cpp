#include "qt/QtHeaderModel.h"

#include "tree/VirtualStringTree.h"

#include <algorithm>

namespace platform::qt {

QtHeaderModel::QtHeaderModel(TVirtualStringTree &tree, QObject *parent)
    : QAbstractTableModel(parent), tree_(tree)
{
    columns_ = std::max(1, tree_.Header().ColumnCount());
}

int QtHeaderModel::rowCount(const QModelIndex &) const
{
    return 0;
}

int QtHeaderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant QtHeaderModel::data(const QModelIndex &, int) const
{
    return {};
}

QVariant QtHeaderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= tree_.Header().ColumnCount())
        return {};
    const WideString &text = tree_.Header().Column(section).Text;
    return QString::fromUtf16(text.c_bstr(), text.Length());
}

void QtHeaderModel::Reload()
{
    const int wanted = std::max(1, tree_.Header().ColumnCount());
    if (wanted == columns_) {
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
        return;
    }
    beginResetModel();
    columns_ = wanted;
    endResetModel();
}

} // namespace platform::qt
