#include "qt/QtTreePeer.h"

#include "qt/QtTreeView.h"

namespace platform::qt {

QtTreePeer::QtTreePeer(TVirtualStringTree &tree) : QtControlPeer(new QtTreeView(tree))
{
}

QtTreeView *QtTreePeer::View() const noexcept
{
    return static_cast<QtTreeView *>(Widget());
}

void QtTreePeer::BeginInsertNodes(PVirtualNode parent, unsigned first, unsigned count)
{
    insertParent_ = parent;
    insertFirst_ = first;
    insertCount_ = count;
}

void QtTreePeer::EndInsertNodes()
{
    if (auto *view = View())
        view->NodesInserted(insertParent_, insertFirst_, insertCount_);
}

void QtTreePeer::EndReorder()
{
    if (auto *view = View())
        view->StructureChanged();
}

void QtTreePeer::ExpansionChanged(PVirtualNode)
{
    if (auto *view = View())
        view->StructureChanged();
}

void QtTreePeer::EndClear()
{
    if (auto *view = View())
        view->StructureChanged();
}

void QtTreePeer::HeaderChanged()
{
    if (auto *view = View())
        view->SyncHeader();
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

} // namespace platform::qt
