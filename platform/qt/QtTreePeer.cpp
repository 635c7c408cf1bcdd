#include "qt/QtTreePeer.h"

#include "qt/QtTreeModel.h"
#include "qt/QtTreeView.h"

namespace vcl::qt {

QtTreePeer::QtTreePeer(TVirtualStringTree &tree) : QtControlPeer(new QtTreeView(tree))
{
}

QtTreeView *QtTreePeer::View() const noexcept
{
    return static_cast<QtTreeView *>(Widget());
}

QtTreeModel *QtTreePeer::Model() const noexcept
{
    return View() ? &View()->Model() : nullptr;
}

void QtTreePeer::BeginInsertNodes(PVirtualNode parent, unsigned first, unsigned count)
{
    if (auto *model = Model())
        model->BeginInsert(parent, first, count);
}

void QtTreePeer::EndInsertNodes()
{
    if (auto *model = Model())
        model->EndInsert();
}

void QtTreePeer::BeginReorder(PVirtualNode)
{
    if (auto *model = Model())
        model->BeginReorder();
}

void QtTreePeer::EndReorder()
{
    if (auto *model = Model())
        model->EndReorder();
}

void QtTreePeer::BeginClear()
{
    if (auto *model = Model())
        model->BeginClear();
}

void QtTreePeer::EndClear()
{
    if (auto *model = Model())
        model->EndClear();
}

void QtTreePeer::HeaderChanged()
{
    if (auto *view = View()) {
        view->Model().ColumnsChanged();
        view->SyncHeader();
    }
}

void QtTreePeer::OptionsChanged()
{
    if (auto *view = View())
        view->SyncOptions();
}

void QtTreePeer::Invalidate()
{
    if (auto *view = View())
        view->viewport()->update();
}

} // namespace vcl::qt
