#pragma once

#include <QTreeView>

class TVirtualStringTree;

namespace vcl::qt {

class QtTreeModel;

// Draws a string tree: rows of the tree's node height, tree lines from the
// root, one selected node whose highlight covers the main column only (unless
// full-row selection is on), and a header the user can resize and reorder.
class QtTreeView final : public QTreeView
{
public:
    explicit QtTreeView(TVirtualStringTree &tree);

    QtTreeModel &Model() const noexcept { return model_; }

    // Applies the tree's header settings and columns.
    void SyncHeader();
    // Applies the tree's paint, selection and miscellaneous options.
    void SyncOptions();

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TVirtualStringTree &tree_;
    QtTreeModel &model_;
    bool syncing_ = false;
};

} // namespace vcl::qt
