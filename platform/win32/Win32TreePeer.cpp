#include "win32/Win32TreePeer.h"

#include "win32/Win32Messages.h"
#include "win32/Win32TreeAccessible.h"
#include "win32/Win32TreeView.h"

namespace platform::win32 {

Win32TreePeer::Win32TreePeer(TVirtualStringTree &tree)
{
    // Handle() has a window to give only after Adopt, and the accessibility object takes a
    // reference to the view, so these steps cannot change places.
    Adopt(CreateHandledWindow(TreeClassName,
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                              WS_EX_CLIENTEDGE, *this));
    view_ = std::make_unique<Win32TreeView>(tree, Handle(), *this);
    accessibility_ = std::make_unique<Win32TreeAccessibility>(tree, *view_, Handle());
    view_->SyncHeader();
}

Win32TreePeer::~Win32TreePeer() = default;

LRESULT Win32TreePeer::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (accessibility_)
        if (const auto result = accessibility_->HandleMessage(message, wParam, lParam))
            return *result;
    // Until the view exists (the window's own creation) the defaults do.
    if (!view_)
        return WindowHandler::HandleMessage(window, message, wParam, lParam);
    const LRESULT result = view_->HandleMessage(message, wParam, lParam);
    // After the view's bars, as when each had a message of its own.
    if (message == CoreTurnEndMessage && accessibility_)
        accessibility_->TurnEnded();
    return result;
}

void Win32TreePeer::DpiChanged()
{
    Win32ControlPeer::DpiChanged();
    if (view_)
        view_->SyncHeader();
}

void Win32TreePeer::NodesInserted(PVirtualNode parent, unsigned first, unsigned count)
{
    view_->Core().NodesInserted(parent, first, count);
    accessibility_->RowsChanged();
}

void Win32TreePeer::ChildrenReordered(PVirtualNode)
{
    view_->Core().StructureChanged();
    accessibility_->RowsChanged();
}

void Win32TreePeer::ExpansionChanged(PVirtualNode node)
{
    view_->Core().ExpansionChanged(node);
    accessibility_->RowsChanged();
}

void Win32TreePeer::FocusChanged(PVirtualNode from, PVirtualNode to)
{
    view_->Core().FocusChanged(from, to);
    accessibility_->FocusMoved(to);
}

void Win32TreePeer::Cleared()
{
    view_->Core().StructureChanged();
    accessibility_->RowsChanged();
}

void Win32TreePeer::HeaderChanged()
{
    view_->SyncHeader();
}

void Win32TreePeer::OptionsChanged()
{
    // An option may affect every row, so the core starts over as it does after a change of
    // structure.
    view_->Core().StructureChanged();
}

} // namespace platform::win32
