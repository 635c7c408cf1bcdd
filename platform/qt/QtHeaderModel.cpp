#include "qt/QtHeaderModel.h"

#include "tree/VirtualStringTree.h"

#include <algorithm>

namespace platform::qt {

QtHeaderModel::QtHeaderModel(TVirtualStringTree &tree, QObject *parent)
    : QAbstractTableModel(parent), m_tree(tree)
{
    m_columns = std::max(1, m_tree.Header().ColumnCount());
}

int QtHeaderModel::rowCount(const QModelIndex &) const
{
    return 0;
}

int QtHeaderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant QtHeaderModel::data(const QModelIndex &, int) const
{
    return {};
}

QVariant QtHeaderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The bound is the tree's own count, not m_columns: with no columns, section 0 exists for the
    // view but 0 >= 0 returns an empty value instead of reading a missing column.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_tree.Header().ColumnCount())
        return {};
    const WideString &text = m_tree.Header().Column(section).Text;
    return QString::fromUtf16(text.c_bstr(), text.Length());
}

void QtHeaderModel::reload()
{
    // Captions are read as the header paints, and the view's sync of the
    // sections repaints every one of them: only the count needs a reset.
    const int wanted = std::max(1, m_tree.Header().ColumnCount());
    if (wanted == m_columns)
        return;
    beginResetModel();
    m_columns = wanted;
    endResetModel();
}

} // namespace platform::qt
