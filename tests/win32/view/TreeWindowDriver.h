#pragma once

// Drives a tree's real window in this process the way the system would: input
// goes in as the window messages a person's keys, mouse and scroll bar send,
// the message queue is pumped, and what follows is read back from the window
// (its scroll bar, what it paints and which texts it asks for while doing so).
#include "tree/Tree.h"
#include "win32/Win32Api.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace testing_support {

// What one input left behind.
struct TreeWindowOutcome
{
    std::optional<std::uint64_t> focusedRow;
    std::optional<std::uint64_t> topRow;
    std::vector<std::uint64_t> selectedRows;
    SCROLLINFO vertical{};
    // Rows the paint that followed the input drew, and the texts it asked for.
    std::set<std::uint64_t> repaintedRows;
    unsigned long long textRequests = 0;
};

class TreeWindowDriver
{
public:
    // Watches `tree`'s text requests; the tree's own handler still answers.
    explicit TreeWindowDriver(TVirtualStringTree &tree);
    ~TreeWindowDriver();
    TreeWindowDriver(const TreeWindowDriver &) = delete;
    TreeWindowDriver &operator=(const TreeWindowDriver &) = delete;

    HWND Window() const noexcept { return window_; }
    HWND Header() const noexcept { return header_; }
    int RowHeight() const noexcept { return tree_.DefaultNodeHeight(); }
    int HeaderHeight() const;
    // The rows' area in client coordinates.
    RECT RowsArea() const;
    // Column `column`'s left and right edge in the window's client coordinates,
    // as the header control shows it.
    std::pair<int, int> ColumnEdges(TColumnIndex column) const;
    // A point inside the cell of the `visibleIndex`-th row from the top.
    POINT CellPoint(int visibleIndex, TColumnIndex column) const;
    // The middle of the expand button of the `visibleIndex`-th row's node.
    POINT ButtonPoint(int visibleIndex, PVirtualNode node) const;

    // Messages as the system sends them; each is followed by a pump and the
    // paint it caused. An outcome reports the rows drawn and the texts asked
    // for since the one before.
    // With `control`, the Ctrl key is held (as the thread's key state says) meanwhile.
    TreeWindowOutcome Key(WPARAM key, bool control = false);
    TreeWindowOutcome Press(UINT message, POINT point, WPARAM keys = 0);
    TreeWindowOutcome Click(POINT point) { return Press(WM_LBUTTONDOWN, point, MK_LBUTTON); }
    TreeWindowOutcome Wheel(int delta, POINT point);
    // The wheel tilted sideways: positive to the right, as the system counts it.
    TreeWindowOutcome SideWheel(int delta, POINT point);
    TreeWindowOutcome Scroll(UINT request, int position = 0);
    TreeWindowOutcome Move(POINT point, WPARAM keys);
    struct Message
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Posts `messages` to the window, in order.
    TreeWindowOutcome Post(std::initializer_list<Message> messages);
    // Lets the window's timers run for about `ms` milliseconds.
    TreeWindowOutcome Wait(int ms);
    // Whether the window shows the panning cursor over itself.
    bool ShowsPanningCursor() const;
    // Drags the vertical scroll bar's thumb with the mouse, as the system's
    // own tracking sees it, to `fraction` of the bar's track (0 top, 1 end).
    TreeWindowOutcome DragThumb(double fraction);
    // Any input the test delivers itself, then the same pump and paint.
    template <class Input> TreeWindowOutcome After(Input &&input)
    {
        input();
        return Settle();
    }

    // Delivers every queued message, then lets the window paint.
    TreeWindowOutcome Settle();
    void Pump() const;
    // The row drawn at the top of the rows' area, read from a full repaint.
    std::optional<std::uint64_t> TopRow();
    // Rows the last full repaint drew.
    std::set<std::uint64_t> PaintedRows();

private:
    TreeWindowOutcome Read();

    TVirtualStringTree &tree_;
    HWND window_;
    HWND header_;
    TVSTGetTextEvent original_;
    std::set<std::uint64_t> requestedRows_;
    unsigned long long requests_ = 0;
};

// The tree's native window.
HWND WindowOf(const TControl &control);

} // namespace testing_support
