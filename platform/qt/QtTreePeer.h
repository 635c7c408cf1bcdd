#pragma once

#include "qt/QtControlPeer.h"
#include "virtualtrees/TreePeer.h"

class TVirtualStringTree;

namespace vcl::qt {

class QtTreeModel;
class QtTreeView;

class QtTreePeer final : public QtControlPeer, public vcl::backend::TreePeer
{
public:
    explicit QtTreePeer(TVirtualStringTree &tree);

    QtTreeView *View() const noexcept;
    QtTreeModel *Model() const noexcept;

    void BeginInsertNodes(PVirtualNode parent, unsigned first, unsigned count) override;
    void EndInsertNodes() override;
    void BeginReorder(PVirtualNode parent) override;
    void EndReorder() override;
    void BeginClear() override;
    void EndClear() override;
    void HeaderChanged() override;
    void OptionsChanged() override;
    void Invalidate() override;
};

} // namespace vcl::qt
