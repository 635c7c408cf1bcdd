#pragma once

#include "tree/VirtualNode.h"
#include "win32/Win32Api.h"
#include "win32/Win32Messages.h"

#include <optional>
#include <vector>

class TVirtualStringTree;

namespace platform::win32 {

// The system's header control above a tree's rows. Its items are the tree's
// columns in declaration order (an item's index and data are the column's
// index), shown in the tree's position order; what the user does to them,
// dragging and resizing within each column's bounds, goes to the tree's
// header. A tree without columns shows one unnamed item.
class Win32HeaderControl
{
public:
    // A child of `parent`, which it is destroyed with.
    Win32HeaderControl(HWND parent, TVirtualStringTree &tree);

    HWND Handle() const noexcept { return header_; }

    // Takes over the tree's columns and header settings, in `font`.
    void Sync(HFONT font);
    // A notification from the header; a result if it is one of the header's.
    std::optional<LRESULT> Notify(const NMHDR &notification);
    // The user dropped a column elsewhere: the header's new order goes to the
    // tree. Run after the drop, once the header has taken it.
    void OrderChanged();
    // Escape during a resize: the column takes back the width it had when the
    // drag began, and the rest of the drag changes nothing. False if no
    // column is being resized.
    bool CancelResize();

private:
    int ItemCount() const noexcept;

    TVirtualStringTree &tree_;
    HWND header_;
    bool syncing_ = false;
    // The column being resized and its width when the drag began.
    int resizing_ = -1;
    int widthBefore_ = 0;
    bool resizeCancelled_ = false;
};

} // namespace platform::win32
