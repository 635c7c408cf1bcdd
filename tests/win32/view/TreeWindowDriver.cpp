/*
 * Turns test input into window messages for a tree's window and reads the result back from that
 * window. The constructor wraps the tree's text handler, so painting a row leaves its number and a
 * count in the driver. Input methods deliver their messages and end in Settle, which pumps the
 * queue, forces the pending paint and hands over to Read. Read takes and clears the counters, then
 * finds the top row through one more repaint whose requests are kept out of them. The tree and its
 * window must exist before the driver and outlive it.
 */
#include "TreeWindowDriver.h"

#include "win32/Win32ControlPeer.h"

#include <climits>
#include <stdexcept>

namespace testing_support {

HWND WindowOf(const TControl &control)
{
    // A control without a peer, or with a peer of another kind, gives null here and ends in the
    // same exception as a missing handle.
    const auto *peer = dynamic_cast<const platform::win32::Win32ControlPeer *>(control.Peer());
    if (!peer || !peer->Handle())
        throw std::runtime_error("the control has no window");
    return peer->Handle();
}

// The initialisers run in the order the members are declared: the header is searched for under
// window_, and the old handler is copied before the body replaces it.
TreeWindowDriver::TreeWindowDriver(TVirtualStringTree &tree)
    : tree_(tree), window_(WindowOf(tree)), header_(::FindWindowExW(window_, nullptr, WC_HEADERW, nullptr)),
      original_(tree.OnGetText)
{
    tree_.OnGetText = [this](TBaseVirtualTree *sender, PVirtualNode node, TColumnIndex column,
                             TVSTTextType type, WideString &text) {
        if (node) {
            ++requests_;
            // A set, so a row with three columns may add three requests but counts as one row.
            requestedRows_.insert(tree_.GetRowOf(node));
        }
        if (original_)
            original_(sender, node, column, type, text);
    };
}

TreeWindowDriver::~TreeWindowDriver()
{
    // A handler assigned to the tree while the driver lives is overwritten here.
    tree_.OnGetText = original_;
}

int TreeWindowDriver::HeaderHeight() const
{
    RECT rect{};
    if (!header_ || !::IsWindowVisible(header_) || !::GetWindowRect(header_, &rect))
        return 0;
    return rect.bottom - rect.top;
}

RECT TreeWindowDriver::RowsArea() const
{
    RECT area;
    ::GetClientRect(window_, &area);
    // In a window shorter than its header the area becomes empty instead of turning upside down.
    area.top = std::min<LONG>(area.bottom, HeaderHeight());
    return area;
}

std::pair<int, int> TreeWindowDriver::ColumnEdges(TColumnIndex column) const
{
    RECT item{};
    if (!::SendMessageW(header_, HDM_GETITEMRECT, static_cast<WPARAM>(column),
                        reinterpret_cast<LPARAM>(&item)))
        throw std::runtime_error("the header has no item " + std::to_string(column));
    ::MapWindowPoints(header_, window_, reinterpret_cast<POINT *>(&item), 2);
    return {item.left, item.right};
}

POINT TreeWindowDriver::CellPoint(int visibleIndex, TColumnIndex column) const
{
    const auto [left, right] = ColumnEdges(column);
    // Counts each row above as the default height: with the area starting at 24 and rows of 20,
    // index 2 gives y = 24 + 40 + 10 = 74.
    return {right - 4, static_cast<LONG>(RowsArea().top + visibleIndex * RowHeight() + RowHeight() / 2)};
}

POINT TreeWindowDriver::ButtonPoint(int visibleIndex, PVirtualNode node) const
{
    // The button sits in the last indent step before the node's text.
    const int level = static_cast<int>(tree_.GetNodeLevel(node)) + 1;
    // A node at level 1 with an indent of 18 starts one step in, at 18, and its button is centred
    // at 27 from the column's left edge.
    const int left = ColumnEdges(tree_.Header().MainColumn).first + (level - 1) * tree_.Indent();
    return {left + tree_.Indent() / 2,
            static_cast<LONG>(RowsArea().top + visibleIndex * RowHeight() + RowHeight() / 2)};
}

TreeWindowOutcome TreeWindowDriver::Key(WPARAM key, bool control)
{
    BYTE keys[256]{};
    ::GetKeyboardState(keys);
    // Only the Ctrl byte is changed, and it is put back after Settle, because the posted keys are
    // handled there and not when they are posted.
    const BYTE before = keys[VK_CONTROL];
    keys[VK_CONTROL] = control ? 0x80 : 0;
    ::SetKeyboardState(keys);
    const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    // Without the extended flag, bit 24, these scan codes stand for the numeric keypad's keys.
    const bool extended = key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME ||
                          key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
    const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (extended ? 1 << 24 : 0);
    ::PostMessageW(window_, WM_KEYDOWN, key, down);
    ::PostMessageW(window_, WM_KEYUP, key, down | (1 << 30) | (static_cast<LPARAM>(1) << 31));
    TreeWindowOutcome outcome = Settle();
    keys[VK_CONTROL] = before;
    ::SetKeyboardState(keys);
    return outcome;
}

TreeWindowOutcome TreeWindowDriver::Press(UINT message, POINT point, WPARAM keys)
{
    const LPARAM at = MAKELPARAM(point.x, point.y);
    ::PostMessageW(window_, message, keys, at);
    // Stays 0 for a message that has no matching release, and then none is posted. A release is
    // queued before anything is pumped, so a loop started by the press finds it waiting.
    UINT up = 0;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        up = WM_LBUTTONUP;
        break;
    case WM_RBUTTONDOWN:
        up = WM_RBUTTONUP;
        break;
    case WM_MBUTTONDOWN:
        up = WM_MBUTTONUP;
        break;
    default:
        break;
    }
    if (up)
        ::PostMessageW(window_, up, 0, at);
    return Settle();
}

TreeWindowOutcome TreeWindowDriver::Move(POINT point, WPARAM keys)
{
    ::PostMessageW(window_, WM_MOUSEMOVE, keys, MAKELPARAM(point.x, point.y));
    return Settle();
}

TreeWindowOutcome TreeWindowDriver::Post(std::initializer_list<Message> messages)
{
    for (const Message &message : messages)
        ::PostMessageW(window_, message.message, message.wParam, message.lParam);
    return Settle();
}

TreeWindowOutcome TreeWindowDriver::Wait(int ms)
{
    const DWORD start = ::GetTickCount();
    // The unsigned difference survives a wrap of the tick count, and the condition keeps the
    // remaining time above zero: 30 of 100 ms gone leaves a wait of at most 70. Messages end a
    // wait early, hence the loop.
    for (DWORD elapsed = 0; elapsed < static_cast<DWORD>(ms); elapsed = ::GetTickCount() - start) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms) - elapsed, QS_ALLINPUT);
        Pump();
    }
    return Settle();
}

bool TreeWindowDriver::ShowsPanningCursor() const
{
    ::SendMessageW(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // Stock cursors are shared, so loading one again yields the same handle and comparing handles
    // is enough.
    return ::GetCursor() == ::LoadCursorW(nullptr, IDC_SIZEALL);
}

// Wheel messages carry screen coordinates, unlike the button messages. The casts keep a negative
// delta's sign in the high word, -120 becoming 0xFF88.
TreeWindowOutcome TreeWindowDriver::Wheel(int delta, POINT point)
{
    ::ClientToScreen(window_, &point);
    ::PostMessageW(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                   MAKELPARAM(point.x, point.y));
    return Settle();
}

TreeWindowOutcome TreeWindowDriver::SideWheel(int delta, POINT point)
{
    ::ClientToScreen(window_, &point);
    ::PostMessageW(window_, WM_MOUSEHWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                   MAKELPARAM(point.x, point.y));
    return Settle();
}

// The message has 16 bits for the position, so 70000 would arrive as 4464.
TreeWindowOutcome TreeWindowDriver::Scroll(UINT request, int position)
{
    ::PostMessageW(window_, WM_VSCROLL, MAKEWPARAM(request, static_cast<WORD>(position)), 0);
    return Settle();
}

TreeWindowOutcome TreeWindowDriver::DragThumb(double fraction)
{
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (!::GetScrollBarInfo(window_, OBJID_VSCROLL, &bar) || (bar.rgstate[0] & STATE_SYSTEM_INVISIBLE))
        throw std::runtime_error("the window shows no vertical scroll bar");
    // rcScrollBar is on the screen, the thumb in pixels from the bar's top;
    // the arrows are as tall as the system says (Wine's dxyLineButton is not).
    const int arrow = ::GetSystemMetrics(SM_CYVSCROLL);
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    const int trackTop = bar.rcScrollBar.top + arrow;
    const int trackBottom = bar.rcScrollBar.bottom - arrow;
    const int thumbHeight = bar.xyThumbBottom - bar.xyThumbTop;
    const POINT grab{x, bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    // The distance the thumb's centre can move: a bar of 300 with arrows of 17 and a thumb of 20
    // leaves 246, so a fraction of 0.5 drops it 123 below its topmost place.
    const int travel = trackBottom - trackTop - thumbHeight;
    // Past the end of the track where the hand may end up: the thumb stops.
    const POINT drop{
        x, static_cast<LONG>(trackTop + thumbHeight / 2 + travel * fraction + (fraction >= 1 ? 40 : 0))};
    // The system's tracking loop reads the mouse from the queue, in client
    // coordinates, so the moves and the release wait there before the press.
    POINT client = drop;
    ::ScreenToClient(window_, &client);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the eighth move land exactly on the drop point.
        const POINT p{x, grab.y + (drop.y - grab.y) * i / steps};
        POINT c = p;
        ::ScreenToClient(window_, &c);
        ::PostMessageW(window_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    }
    ::PostMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    ::SendMessageW(window_, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(grab.x, grab.y));
    return Settle();
}

void TreeWindowDriver::Pump() const
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

TreeWindowOutcome TreeWindowDriver::Settle()
{
    Pump();
    ::UpdateWindow(window_);
    // Painting may itself post messages, so the queue is emptied again before anything is read.
    Pump();
    return Read();
}

TreeWindowOutcome TreeWindowDriver::Read()
{
    TreeWindowOutcome outcome;
    outcome.repaintedRows = std::exchange(requestedRows_, {});
    outcome.textRequests = std::exchange(requests_, 0);
    if (PVirtualNode focused = tree_.FocusedNode())
        outcome.focusedRow = tree_.GetRowOf(focused);
    // Rows are collected from the top down, and a selected node this walk does not reach is not
    // reported.
    for (PVirtualNode node = tree_.GetNodeAtRow(0); node; node = tree_.GetNextVisible(node))
        if (tree_.Selected(node))
            outcome.selectedRows.push_back(tree_.GetRowOf(node));
    outcome.vertical.cbSize = sizeof outcome.vertical;
    outcome.vertical.fMask = SIF_ALL;
    ::GetScrollInfo(window_, SB_VERT, &outcome.vertical);
    outcome.topRow = TopRow();
    return outcome;
}

std::set<std::uint64_t> TreeWindowDriver::PaintedRows()
{
    // A paint of its own, kept apart from what the inputs caused.
    Pump();
    // Set aside with the request count and put back below, so the next outcome does not include
    // this repaint.
    const auto rows = std::exchange(requestedRows_, {});
    const auto requests = std::exchange(requests_, 0);
    const RECT area = RowsArea();
    ::InvalidateRect(window_, &area, FALSE);
    ::UpdateWindow(window_);
    requests_ = requests;
    return std::exchange(requestedRows_, rows);
}

std::optional<std::uint64_t> TreeWindowDriver::TopRow()
{
    const std::set<std::uint64_t> painted = PaintedRows();
    if (painted.empty())
        return std::nullopt;
    // The set is ordered, so its first element is the lowest row number painted.
    return *painted.begin();
}

} // namespace testing_support
