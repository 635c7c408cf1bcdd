#include "win32/Win32TreeView.h"

#include "win32/Win32ScrollBars.h"

#include "forms/Application.h"
#include "tree/VirtualStringTree.h"
#include "win32/Win32Colors.h"
#include "win32/Win32ControlPeer.h"
#include "win32/Win32Dpi.h"
#include "win32/Win32FontMapping.h"
#include "win32/Win32Strings.h"
#include "win32/Win32TreeAccessible.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace platform::win32 {

namespace {

// A failure inside a paint, reported once the paint is over.
constexpr UINT ReportErrorMessage = WM_APP + 1;
constexpr int textMargin = 2;
constexpr int horizontalLine = 20;

struct ColumnSpan
{
    TColumnIndex column;
    int left;
    int width;
};

bool HasNextSibling(TVirtualStringTree &tree, PVirtualNode node)
{
    PVirtualNode parent = node->Parent == tree.RootNode() ? nullptr : node->Parent;
    return node->Index + 1 < tree.ChildCount(parent);
}

// The columns left to right as drawn, scrolled by `scrollX`; without columns,
// one unnamed column as wide as the view.
std::vector<ColumnSpan> ColumnSpans(const TVTHeader &header, int scrollX, int viewWidth, UINT dpi)
{
    std::vector<ColumnSpan> spans;
    if (header.ColumnCount() == 0) {
        spans.push_back({NoColumn, -scrollX, std::max(viewWidth, TVirtualTreeColumn::DefaultMinWidth)});
        return spans;
    }
    int x = -scrollX;
    for (TColumnIndex column : header.ColumnsInPositionOrder()) {
        const int width = Scaled(header.Column(column).Width, dpi);
        spans.push_back({column, x, width});
        x += width;
    }
    return spans;
}

int TotalWidth(const TVTHeader &header, UINT dpi)
{
    long long total = 0;
    for (int i = 0; i < header.ColumnCount(); ++i)
        total += Scaled(header.Column(i).Width, dpi);
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

int ClientWidth(HWND window)
{
    RECT client;
    ::GetClientRect(window, &client);
    return client.right;
}

// Dotted like the system's own tree lines: every other pixel, in step with
// the grid so that lines of neighbouring rows join up.
void DottedLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color)
{
    if (x1 == x2) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            if (((x1 + y) & 1) == 0)
                ::SetPixelV(dc, x1, y, color);
    } else {
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            if (((x + y1) & 1) == 0)
                ::SetPixelV(dc, x, y1, color);
    }
}

POINT PointOf(LPARAM lParam) noexcept
{
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace

Win32TreeView::Win32TreeView(TVirtualStringTree &tree, HWND window, const Win32ControlPeer &peer)
    : tree_(tree), window_(window), peer_(peer), header_(window, tree), theme_(window)
{
}

int Win32TreeView::RowHeight() const noexcept
{
    return std::max(1, ScaledFor(window_, tree_.DefaultNodeHeight()));
}

int Win32TreeView::HeaderHeight() const noexcept
{
    return tree_.Header().Options.Contains(hoVisible) ? ScaledFor(window_, tree_.Header().Height) : 0;
}

RECT Win32TreeView::RowsArea() const noexcept
{
    RECT area;
    ::GetClientRect(window_, &area);
    area.top = std::min<LONG>(area.bottom, HeaderHeight());
    return area;
}

long long Win32TreeView::RowTop(std::uint64_t row) const noexcept
{
    return HeaderHeight() + static_cast<long long>(row) * RowHeight() - scrollY_;
}

PVirtualNode Win32TreeView::NodeAt(POINT point) noexcept
{
    if (point.y < HeaderHeight())
        return nullptr;
    const auto row = static_cast<std::uint64_t>(static_cast<long long>(scrollY_) + point.y - HeaderHeight()) /
                     static_cast<std::uint64_t>(RowHeight());
    return tree_.GetNodeAtRow(row);
}

int Win32TreeView::IndentOf(unsigned level) const noexcept
{
    const bool root = tree_.TreeOptions().PaintOptions.Contains(toShowRoot);
    return ScaledFor(window_, tree_.Indent()) * static_cast<int>(level + (root ? 1 : 0));
}

void Win32TreeView::NodesInserted(PVirtualNode parent, unsigned first)
{
    UpdateScrollBars();
    if (parent && !tree_.IsVisible(parent))
        return;
    // Only rows from the new nodes' elder sibling (its line now continues)
    // down can look different; below the view nothing needs painting.
    std::uint64_t from = 0;
    if (parent && !tree_.Expanded(parent))
        from = tree_.GetRowOf(parent);
    else if (PVirtualNode elder = first > 0 ? tree_.GetChild(parent, first - 1) : parent)
        from = tree_.GetRowOf(elder);
    RECT area = RowsArea();
    const long long top = RowTop(from);
    if (top >= area.bottom)
        return;
    area.top = static_cast<LONG>(std::max<long long>(area.top, top));
    ::InvalidateRect(window_, &area, FALSE);
}

void Win32TreeView::StructureChanged()
{
    UpdateScrollBars();
    Repaint();
}

void Win32TreeView::SyncHeader()
{
    headerFont_ = MapFont(tree_.Header().Font, DpiOf(window_));
    header_.Sync(headerFont_.get());
    UpdateScrollBars();
    LayoutHeader();
    Repaint();
}

void Win32TreeView::Repaint()
{
    const RECT area = RowsArea();
    ::InvalidateRect(window_, &area, FALSE);
}

void Win32TreeView::UpdateScrollBars()
{
    if (updatingScrollBars_)
        return;
    updatingScrollBars_ = true;
    // Showing one bar narrows the view, which may call for the other.
    for (int pass = 0; pass < 3; ++pass) {
        const RECT before = RowsArea();
        // A scroll bar counts in int: beyond that many pixels the last rows
        // are reached by keyboard only.
        const long long total =
            std::min<long long>(static_cast<long long>(tree_.VisibleCount()) * RowHeight(), INT_MAX);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax = static_cast<int>(std::max<long long>(0, total - 1));
        info.nPage = static_cast<UINT>(std::max<LONG>(0, before.bottom - before.top));
        info.nPos = scrollY_;
        ::SetScrollInfo(window_, SB_VERT, &info, TRUE);
        info.nMax = std::max(0, TotalWidth(tree_.Header(), DpiOf(window_)) - 1);
        info.nPage = static_cast<UINT>(std::max<LONG>(0, before.right));
        info.nPos = scrollX_;
        ::SetScrollInfo(window_, SB_HORZ, &info, TRUE);
        const RECT after = RowsArea();
        if (after.right == before.right && after.bottom == before.bottom)
            break;
    }
    scrollY_ = ::GetScrollPos(window_, SB_VERT);
    scrollX_ = ::GetScrollPos(window_, SB_HORZ);
    updatingScrollBars_ = false;
    LayoutHeader();
}

void Win32TreeView::LayoutHeader()
{
    const int height = HeaderHeight();
    // The header scrolls with the rows: it starts left of the view by the
    // horizontal scroll and reaches its right edge.
    ::SetWindowPos(header_.Handle(), nullptr, -scrollX_, 0, scrollX_ + ClientWidth(window_), height,
                   SWP_NOZORDER | SWP_NOACTIVATE | (height > 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void Win32TreeView::ScrollTo(int bar, long long position)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = static_cast<int>(std::clamp<long long>(position, 0, INT_MAX));
    ::SetScrollInfo(window_, bar, &info, TRUE);
    int &current = bar == SB_VERT ? scrollY_ : scrollX_;
    const int now = ::GetScrollPos(window_, bar);
    if (now == current)
        return;
    current = now;
    if (bar == SB_HORZ) {
        LayoutHeader();
        ::InvalidateRect(window_, nullptr, FALSE);
    } else {
        Repaint();
    }
}

void Win32TreeView::Scroll(int bar, UINT request)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(window_, bar, &info);
    const int line = bar == SB_VERT ? RowHeight() : ScaledFor(window_, horizontalLine);
    if (const auto target = ScrollRequestTarget(info, request, line))
        ScrollTo(bar, *target);
}

void Win32TreeView::Wheel(int delta)
{
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Fine-grained wheels send fractions of a notch; they add up.
    wheelRemainder_ += delta;
    const int notches = wheelRemainder_ / WHEEL_DELTA;
    wheelRemainder_ %= WHEEL_DELTA;
    if (notches == 0)
        return;
    const RECT area = RowsArea();
    const long long step = lines == WHEEL_PAGESCROLL
                               ? std::max<long long>(RowHeight(), area.bottom - area.top)
                               : static_cast<long long>(lines) * RowHeight();
    ScrollTo(SB_VERT, scrollY_ - notches * step);
}

void Win32TreeView::EnsureVisible(PVirtualNode node)
{
    if (!node || !tree_.IsVisible(node))
        return;
    const RECT area = RowsArea();
    const long long top = RowTop(tree_.GetRowOf(node));
    if (top < area.top)
        ScrollTo(SB_VERT, scrollY_ + (top - area.top));
    else if (top + RowHeight() > area.bottom)
        ScrollTo(SB_VERT, scrollY_ + (top + RowHeight() - area.bottom));
}

void Win32TreeView::Focus(PVirtualNode node)
{
    if (!node)
        return;
    DispatchMessage([&] { tree_.SetFocusedNode(node); });
    NotifyRowFocused(window_, tree_, node);
    EnsureVisible(node);
    Repaint();
}

void Win32TreeView::KeyDown(WPARAM key)
{
    PVirtualNode focused = tree_.FocusedNode();
    const RECT area = RowsArea();
    const long long perPage = std::max<long long>(1, (area.bottom - area.top) / RowHeight());
    const auto nodeAtRow = [&](long long row) {
        const long long last = static_cast<long long>(tree_.VisibleCount()) - 1;
        return tree_.GetNodeAtRow(
            static_cast<std::uint64_t>(std::clamp<long long>(row, 0, std::max(0LL, last))));
    };
    const long long row = focused ? static_cast<long long>(tree_.GetRowOf(focused)) : -1;
    switch (key) {
    case VK_DOWN:
        Focus(focused ? tree_.GetNextVisible(focused) : nodeAtRow(0));
        break;
    case VK_UP:
        Focus(focused ? tree_.GetPreviousVisible(focused) : nodeAtRow(0));
        break;
    case VK_NEXT:
        Focus(nodeAtRow(row < 0 ? 0 : row + perPage - 1));
        break;
    case VK_PRIOR:
        Focus(nodeAtRow(row < 0 ? 0 : row - perPage + 1));
        break;
    case VK_HOME:
        Focus(nodeAtRow(0));
        break;
    case VK_END:
        Focus(nodeAtRow(static_cast<long long>(tree_.VisibleCount()) - 1));
        break;
    case VK_ADD:
    case VK_RIGHT:
        if (focused && tree_.HasChildren(focused) && !tree_.Expanded(focused))
            DispatchMessage([&] { tree_.SetExpanded(focused, true); });
        else if (key == VK_RIGHT && focused && tree_.Expanded(focused))
            Focus(tree_.GetChild(focused, 0));
        break;
    case VK_SUBTRACT:
    case VK_LEFT:
        if (focused && tree_.Expanded(focused))
            DispatchMessage([&] { tree_.SetExpanded(focused, false); });
        else if (key == VK_LEFT && focused && focused->Parent != tree_.RootNode())
            Focus(focused->Parent);
        break;
    default:
        break;
    }
}

bool Win32TreeView::OnButton(PVirtualNode node, POINT point) const
{
    if (!node || !tree_.HasChildren(node))
        return false;
    const TColumnIndex main = tree_.Header().ColumnCount() == 0 ? NoColumn : tree_.Header().MainColumn;
    const int indent = ScaledFor(window_, tree_.Indent());
    for (const ColumnSpan &span :
         ColumnSpans(tree_.Header(), scrollX_, ClientWidth(window_), DpiOf(window_))) {
        if (span.column != main)
            continue;
        const int left = span.left + IndentOf(tree_.GetNodeLevel(node)) - indent;
        return point.x >= left && point.x < left + indent;
    }
    return false;
}

void Win32TreeView::MouseDown(POINT point, bool left)
{
    ::SetFocus(window_);
    PVirtualNode node = NodeAt(point);
    if (!node)
        return;
    if (left && OnButton(node, point))
        DispatchMessage([&] { tree_.SetExpanded(node, !tree_.Expanded(node)); });
    else
        Focus(node);
}

void Win32TreeView::DoubleClick(POINT point)
{
    PVirtualNode node = NodeAt(point);
    if (node && tree_.HasChildren(node) && tree_.TreeOptions().MiscOptions.Contains(toToggleOnDblClick))
        DispatchMessage([&] { tree_.SetExpanded(node, !tree_.Expanded(node)); });
    else
        MouseDown(point, true);
}

void Win32TreeView::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window_, &paint);
    RECT area;
    const RECT rows = RowsArea();
    if (::IntersectRect(&area, &paint.rcPaint, &rows)) {
        // Drawn off screen and copied in one go, so no row flickers.
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        HDC memory = ::CreateCompatibleDC(dc);
        BitmapHandle bitmap(::CreateCompatibleBitmap(dc, width, height));
        {
            const SelectedObject selectedBitmap(memory, bitmap.get());
            const SelectedObject selectedFont(memory, peer_.Font() ? peer_.Font()
                                                                   : ::GetStockObject(DEFAULT_GUI_FONT));
            ::SetViewportOrgEx(memory, -area.left, -area.top, nullptr);
            ::FillRect(memory, &area, peer_.Background());
            ::SetBkMode(memory, TRANSPARENT);
            const int h = RowHeight();
            const auto firstRow =
                static_cast<std::uint64_t>(static_cast<long long>(scrollY_) + area.top - rows.top) /
                static_cast<std::uint64_t>(h);
            auto y = static_cast<int>(RowTop(firstRow));
            for (PVirtualNode node = tree_.GetNodeAtRow(firstRow); node && y < area.bottom;
                 node = tree_.GetNextVisible(node), y += h)
                PaintRow(memory, node, y, area);
            ::BitBlt(dc, area.left, area.top, width, height, memory, area.left, area.top, SRCCOPY);
        }
        ::DeleteDC(memory);
    }
    ::EndPaint(window_, &paint);
}

void Win32TreeView::PaintRow(HDC dc, PVirtualNode node, int y, const RECT &area)
{
    const auto &options = tree_.TreeOptions();
    const bool fullRow = options.SelectionOptions.Contains(toFullRowSelect);
    const bool selected = tree_.Selected(node);
    const bool active = ::GetFocus() == window_;
    const unsigned level = tree_.GetNodeLevel(node);
    const int h = RowHeight();
    const TColumnIndex mainColumn = tree_.Header().ColumnCount() == 0 ? NoColumn : tree_.Header().MainColumn;

    for (const ColumnSpan &span :
         ColumnSpans(tree_.Header(), scrollX_, ClientWidth(window_), DpiOf(window_))) {
        if (span.left >= area.right || span.left + span.width <= area.left)
            continue;
        const bool isMain = span.column == mainColumn;
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, span.left, y, span.left + span.width, y + h);
        int textLeft = span.left;
        if (isMain) {
            textLeft += IndentOf(level);
            PaintLines(dc, node, level, span.left, y);
        }
        RECT cell{textLeft, y, std::max(textLeft, span.left + span.width), y + h};
        const bool highlight = selected && (fullRow || isMain);
        if (highlight)
            theme_.PaintSelection(dc, cell, active);
        const std::wstring text = CellText(node, span.column, ttNormal);
        const int margin = ScaledFor(window_, textMargin);
        RECT textRect{cell.left + margin, cell.top, cell.right - margin, cell.bottom};
        ::SetTextColor(dc, highlight ? theme_.SelectedTextColor(active) : peer_.TextColor());
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (options.PaintOptions.Contains(toShowStaticText)) {
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            const std::wstring extra = CellText(node, span.column, ttStatic);
            RECT staticRect{textRect.left + extent.cx + 2 * margin, y, textRect.right, y + h};
            ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
            ::DrawTextW(dc, extra.c_str(), static_cast<int>(extra.size()), &staticRect,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        if (isMain && active && node == tree_.FocusedNode() &&
            !options.PaintOptions.Contains(toHideFocusRect)) {
            ::SetTextColor(dc, RGB(0, 0, 0));
            ::DrawFocusRect(dc, &cell);
        }
        ::RestoreDC(dc, saved);
    }
}

void Win32TreeView::PaintLines(HDC dc, PVirtualNode node, unsigned level, int x, int y) const
{
    const auto &paint = tree_.TreeOptions().PaintOptions;
    const int depth = static_cast<int>(level) - (paint.Contains(toShowRoot) ? 0 : 1);
    if (depth < 0)
        return;
    const int indent = ScaledFor(window_, tree_.Indent());
    const int h = RowHeight();
    const int mid = y + h / 2;
    const auto jointX = [&](int d) { return x + d * indent + indent / 2; };
    const int jx = jointX(depth);
    const COLORREF lineColor = ::GetSysColor(COLOR_BTNSHADOW);

    if (paint.Contains(toShowTreeLines)) {
        const bool firstOfAll = node->Parent == tree_.RootNode() && node->Index == 0;
        const bool hasNext = HasNextSibling(tree_, node);
        DottedLine(dc, jx, firstOfAll ? mid : y, jx, hasNext ? y + h - 1 : mid, lineColor);
        DottedLine(dc, jx, mid, x + (depth + 1) * indent - 1, mid, lineColor);
        int d = depth - 1;
        for (PVirtualNode a = node->Parent; a != tree_.RootNode() && d >= 0; a = a->Parent, --d)
            if (HasNextSibling(tree_, a))
                DottedLine(dc, jointX(d), y, jointX(d), y + h - 1, lineColor);
    }
    if (paint.Contains(toShowButtons) && tree_.HasChildren(node))
        theme_.PaintExpandButton(dc, {jx, mid}, tree_.Expanded(node));
}

std::wstring Win32TreeView::CellText(PVirtualNode node, TColumnIndex column, TVSTTextType type)
{
    try {
        const WideString text = tree_.GetText(node, column, type);
        return std::wstring(AsWide(text), static_cast<std::size_t>(text.Length()));
    } catch (...) {
        // No error box may open inside a paint: the failure is reported as
        // the next message, once however many cells failed.
        if (!pendingError_) {
            pendingError_ = std::current_exception();
            ::PostMessageW(window_, ReportErrorMessage, 0, 0);
        }
        return {};
    }
}

void Win32TreeView::ReportPendingError()
{
    if (std::exception_ptr error = std::exchange(pendingError_, nullptr))
        DispatchMessage([&] { std::rethrow_exception(error); });
}

LRESULT Win32TreeView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        UpdateScrollBars();
        ::InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // The paint covers every pixel of the rows; the header is its own.
        return 1;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        Wheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        MouseDown(PointOf(lParam), message == WM_LBUTTONDOWN);
        return 0;
    case WM_LBUTTONDBLCLK:
        DoubleClick(PointOf(lParam));
        return 0;
    case WM_SETFOCUS:
        NotifyRowFocused(window_, tree_, tree_.FocusedNode());
        Repaint();
        return 0;
    case WM_KILLFOCUS:
        Repaint();
        return 0;
    case WM_NOTIFY: {
        const auto &notification = *reinterpret_cast<const NMHDR *>(lParam);
        if (const auto result = header_.Notify(notification)) {
            if (notification.code == HDN_ITEMCHANGEDW) {
                UpdateScrollBars();
                Repaint();
            }
            return *result;
        }
        break;
    }
    case HeaderOrderChangedMessage:
        header_.OrderChanged();
        // The header's drag feedback draws on the screen itself, and the
        // screen under it is not always given back (Wine leaves it black):
        // after a drop the whole window is drawn afresh.
        ::RedrawWindow(::GetAncestor(window_, GA_ROOT), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return 0;
    case WM_THEMECHANGED:
        theme_.Reopen();
        ::InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case ReportErrorMessage:
        ReportPendingError();
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace platform::win32
