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

    // Null when the base holds no widget, so callers test the result.
    QtTreeView *View() const noexcept;

    // The view draws in the declared colours as the palette has them at each paint.
    void SetFont(const TFont &font) override;
    void SetColor(TColor color) override;

    void NodesInserted(PVirtualNode parent, unsigned first, unsigned count) override;
    void ChildrenReordered(PVirtualNode parent) override;
    void ExpansionChanged(PVirtualNode node) override;
    void Cleared() override;
    void FocusChanged(PVirtualNode from, PVirtualNode to) override;
    void HeaderChanged() override;
    void OptionsChanged() override;
};

} // namespace platform::qt
