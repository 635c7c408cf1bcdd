#pragma once

#include "qt/QtControlPeer.h"
#include "tree/TreePeer.h"

class TVirtualStringTree;

namespace platform::qt {

class QtTreeView;

class QtTreePeer final : public QtControlPeer, public platform::backend::TreePeer
{
public:
    QtTreePeer(TVirtualStringTree &tree, FontCache &fonts);

    QtTreeView *View() const noexcept;

    void BeginInsertNodes(PVirtualNode parent, unsigned first, unsigned count) override;
    void EndInsertNodes() override;
    void BeginReorder(PVirtualNode) override {}
    void EndReorder() override;
    void ExpansionChanged(PVirtualNode node) override;
    void BeginClear() override {}
    void EndClear() override;
    void FocusChanged(PVirtualNode from, PVirtualNode to) override;
    void HeaderChanged() override;
    void OptionsChanged() override;
    void Invalidate() override;

private:
    PVirtualNode insertParent_ = nullptr;
    unsigned insertFirst_ = 0;
    unsigned insertCount_ = 0;
};

} // namespace platform::qt
