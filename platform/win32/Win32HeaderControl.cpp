/*
 * Keeps a system header control and a tree's column settings in step, in both directions. Sync
 * writes the tree's columns, widths and order into the control, under a flag that stops the
 * resulting notifications from being taken for the user's. Notify holds a user's resize to the
 * column's bounds and reports it to the tree in unscaled units. A drop is merely posted there, and
 * OrderChanged reads the new order when that message is handled. CancelResize depends on the
 * column and width that Notify recorded when the drag began.
 */
#include "win32/Win32HeaderControl.h"

#include "forms/Application.h"
#include "errors/Exception.h"
#include "tree/VirtualStringTree.h"
#include "win32/Win32Dpi.h"
#include "win32/Win32Strings.h"

#include <algorithm>

namespace platform::win32 {

Win32HeaderControl::Win32HeaderControl(HWND parent, TVirtualStringTree &tree)
    : tree_(tree),
      header_(::CreateWindowExW(0, WC_HEADERW, L"",
                                WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_BUTTONS | HDS_FULLDRAG | HDS_DRAGDROP,
                                0, 0, 0, 0, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr))
{
    if (!header_)
        throw Exception("Cannot create the list's header");
}

int Win32HeaderControl::ItemCount() const noexcept
{
    return static_cast<int>(::SendMessageW(header_, HDM_GETITEMCOUNT, 0, 0));
}

void Win32HeaderControl::Sync(HFONT font)
{
    const TVTHeader &settings = tree_.Header();
    // Changing an item's width makes the control notify its parent. While this is set, Notify lets
    // such changes through without clamping them or reporting them to the tree.
    syncing_ = true;
    ::SendMessageW(header_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const int wanted = std::max(1, settings.ColumnCount());
    // Surplus items go from the end, so the index of each one left still equals its column's. With
    // five items and three columns, items 4 and 3 are deleted.
    while (ItemCount() > wanted)
        ::SendMessageW(header_, HDM_DELETEITEM, static_cast<WPARAM>(ItemCount() - 1), 0);
    for (int i = 0; i < wanted; ++i) {
        // False only for the single item of a tree without columns, whose index must not be used
        // to look up a column.
        const bool real = i < settings.ColumnCount();
        const WideString text = real ? settings.Column(i).Text : WideString();
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
        item.fmt = HDF_LEFT | HDF_STRING;
        item.cxy = ScaledFor(header_, real ? settings.Column(i).Width : TVirtualTreeColumn::DefaultMaxWidth);
        item.pszText = const_cast<wchar_t *>(AsWide(text));
        item.lParam = i;
        ::SendMessageW(header_, i < ItemCount() ? HDM_SETITEMW : HDM_INSERTITEMW, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(&item));
    }
    std::vector<int> order;
    // The control wants item indexes from left to right. Items and columns share their indexes, so
    // the tree's order serves unchanged.
    for (TColumnIndex column : settings.ColumnsInPositionOrder())
        order.push_back(column);
    if (!order.empty())
        ::SendMessageW(header_, HDM_SETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
    ::InvalidateRect(header_, nullptr, TRUE);
    syncing_ = false;
}

// An empty result leaves the answer to the caller, and that includes the start and end of a
// resize, which are merely recorded here.
std::optional<LRESULT> Win32HeaderControl::Notify(const NMHDR &notification)
{
    if (notification.hwndFrom != header_)
        return std::nullopt;
    const auto &change = reinterpret_cast<const NMHEADERW &>(notification);
    const TVTHeader &settings = tree_.Header();
    const bool real = change.iItem >= 0 && change.iItem < settings.ColumnCount();
    switch (notification.code) {
    case HDN_BEGINDRAG:
        return settings.Options.Contains(hoDrag) && real ? FALSE : TRUE;
    case HDN_ENDDRAG:
        // The header takes the new order only after this notification.
        ::PostMessageW(::GetParent(header_), HeaderOrderChangedMessage, 0, 0);
        return FALSE;
    case HDN_BEGINTRACKW: {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        ::SendMessageW(header_, HDM_GETITEMW, static_cast<WPARAM>(change.iItem),
                       reinterpret_cast<LPARAM>(&item));
        // The width is kept in the header's device pixels, as CancelResize hands it back without
        // scaling.
        resizing_ = change.iItem;
        widthBefore_ = item.cxy;
        resizeCancelled_ = false;
        return std::nullopt;
    }
    case HDN_TRACKW:
        // Where the header honours it, a cancelled drag stops here.
        return resizeCancelled_ ? TRUE : FALSE;
    case HDN_ENDTRACKW:
        // The header sets the width it tracked after this notification: a
        // cancelled drag keeps refusing it until the next one begins.
        resizing_ = -1;
        return std::nullopt;
    case HDN_ITEMCHANGINGW: {
        if (syncing_ || !change.pitem || !(change.pitem->mask & HDI_WIDTH))
            return FALSE;
        // Tested after syncing_, so a Sync made while a cancelled drag's flag still stands sets
        // its widths all the same.
        if (resizeCancelled_)
            return TRUE;
        if (!real || !settings.Options.Contains(hoColumnResize))
            return TRUE;
        // A width past the column's bounds is refused, and the bound taken
        // instead, so that a fast drag still ends at the bound.
        const TVirtualTreeColumn &column = settings.Column(change.iItem);
        // The bounds are scaled because cxy is in device pixels, and std::clamp needs an upper
        // bound no lower than the lower one. At 150% scaling, bounds of 50 and 200 become 75 and
        // 300, so a drag to 350 is refused and 300 set.
        const int low = ScaledFor(header_, column.MinWidth);
        const int bounded =
            std::clamp(change.pitem->cxy, low, std::max(low, ScaledFor(header_, column.MaxWidth)));
        if (bounded == change.pitem->cxy)
            return FALSE;
        // Setting the bound enters this method again with a width that clamping leaves alone, so
        // the inner call accepts it.
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = bounded;
        ::SendMessageW(header_, HDM_SETITEMW, static_cast<WPARAM>(change.iItem),
                       reinterpret_cast<LPARAM>(&item));
        return TRUE;
    }
    case HDN_ITEMCHANGEDW:
        if (!syncing_ && real && change.pitem && (change.pitem->mask & HDI_WIDTH)) {
            const int width = Unscaled(change.pitem->cxy, DpiOf(header_));
            DispatchMessage([&] { tree_.Header().ColumnResized(change.iItem, width); });
        }
        return 0;
    default:
        return std::nullopt;
    }
}

bool Win32HeaderControl::CancelResize()
{
    // resizing_ stays set until the drag ends, so a second call during the same drag finds the
    // flag and returns false.
    if (resizing_ < 0 || resizeCancelled_)
        return false;
    // Restored first: from here on the drag's widths are refused.
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = widthBefore_;
    ::SendMessageW(header_, HDM_SETITEMW, static_cast<WPARAM>(resizing_), reinterpret_cast<LPARAM>(&item));
    resizeCancelled_ = true;
    return true;
}

void Win32HeaderControl::OrderChanged()
{
    const int count = ItemCount();
    // This runs after the drop, when the columns may have changed. The check also stops the lone
    // item of a tree without columns: one item against zero columns.
    if (count != tree_.Header().ColumnCount())
        return;
    std::vector<int> order(static_cast<std::size_t>(count));
    ::SendMessageW(header_, HDM_GETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
    std::vector<TColumnIndex> columns;
    // Each item's data is the column index that Sync stored. An order of 2, 0, 1 tells the tree
    // that column 2 now comes first.
    for (int item : order) {
        HDITEMW info{};
        info.mask = HDI_LPARAM;
        ::SendMessageW(header_, HDM_GETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info));
        columns.push_back(static_cast<TColumnIndex>(info.lParam));
    }
    DispatchMessage([&] { tree_.Header().ColumnMoved(columns); });
}

} // namespace platform::win32
