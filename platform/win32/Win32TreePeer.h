#pragma once

#include "tree/TreePeer.h"
#include "win32/Win32ControlPeer.h"

#include <memory>

class TVirtualStringTree;

namespace platform::win32 {

class Win32TreeAccessibility;
class Win32TreeView;

class Win32TreePeer final : public Win32ControlPeer, public platform::backend::TreePeer
{
public:
    explicit Win32TreePeer(TVirtualStringTree &tree);
    // Defined in the source file, where both owned types are complete, as unique_ptr needs to
    // delete them.
    ~Win32TreePeer() override;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void DpiChanged() override;

    void NodesInserted(PVirtualNode parent, unsigned first, unsigned count) override;
    void ChildrenReordered(PVirtualNode parent) override;
    void ExpansionChanged(PVirtualNode node) override;
    void FocusChanged(PVirtualNode from, PVirtualNode to) override;
    void Cleared() override;
    void HeaderChanged() override;
    void OptionsChanged() override;

private:
    std::unique_ptr<Win32TreeView> view_;
    // Refers to the view, so it is declared after it and destroyed before it.
    std::unique_ptr<Win32TreeAccessibility> accessibility_;
};

} // namespace platform::win32
