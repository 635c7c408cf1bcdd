#pragma once

#include <QAbstractTableModel>

class TVirtualStringTree;

namespace platform::qt {

// The columns of a tree as Qt's header view wants them: sections with
// captions and no rows. A tree without columns shows one unnamed column.
class QtHeaderModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit QtHeaderModel(TVirtualStringTree &tree, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The tree's columns changed.
    void reload();

private:
    TVirtualStringTree &m_tree;
    int m_columns = 1;
};

} // namespace platform::qt
