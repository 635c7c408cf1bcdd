// The view behaviour table through the real Win32 window: each step goes in
// as the messages the system would send, and what followed is read from the
// window, its scroll bar, its cursor and its paints. After each case every
// visible cell's pixels are checked against its expected text.
#include "PhonebookWindow.h"
#include "behaviour/ViewBehaviourTable.h"

#include <algorithm>
#include <map>
#include <stdexcept>

using namespace testing_support;

namespace {

// Every action hands the outcome of its messages to Take, which gathers repainted rows and text
// requests until Observe reports and empties them. An observation therefore covers all that
// happened since the one before it, or since Reset. The window is held by reference and must
// outlive the driver.
class Win32ViewDriver final : public behaviour::ViewDriver
{
public:
    explicit Win32ViewDriver(PhonebookWindow &window) : window_(window) {}

    void Reset() override
    {
        window_.Rebuild([](TVirtualStringTree &tree) { behaviour::InstallFixture(tree); });
        window_.FitRowsArea(behaviour::FixtureWidth, behaviour::FixtureHeight);
        Take(Driver().Settle());
        // Painting the fresh window, and whatever an earlier case left ungathered, must not count
        // towards the first step.
        Drop();
    }
    void Key(behaviour::ViewKey key, behaviour::KeyModifiers modifiers) override
    {
        Take(Driver().Key(NativeKey(key), modifiers.control));
    }
    void Press(behaviour::MouseButton button, behaviour::ViewPoint at) override
    {
        const auto [down, up, keys] = Messages(button);
        (void)up;
        Take(Driver().Post({Message(down, keys, at)}));
    }
    void Release(behaviour::MouseButton button, behaviour::ViewPoint at) override
    {
        const auto [down, up, keys] = Messages(button);
        (void)down;
        (void)keys;
        // The key flags of a button message name the buttons down at that moment: a press carries
        // its own flag, a release carries 0 because the button is already up.
        Take(Driver().Post({Message(up, 0, at)}));
    }
    void MoveTo(behaviour::ViewPoint at) override { Take(Driver().Post({Message(WM_MOUSEMOVE, 0, at)})); }
    void DoubleClick(behaviour::ViewPoint at) override
    {
        // In a double click the second button-down arrives as WM_LBUTTONDBLCLK instead, and each
        // of the two presses still has its own release. All four go in as one batch, so their
        // repaints are gathered together.
        Take(Driver().Post({Message(WM_LBUTTONDOWN, MK_LBUTTON, at), Message(WM_LBUTTONUP, 0, at),
                            Message(WM_LBUTTONDBLCLK, MK_LBUTTON, at), Message(WM_LBUTTONUP, 0, at)}));
    }
    void Wheel(int delta) override { Take(Driver().Wheel(delta, Client({100, 50}))); }
    // The table counts a tilt to the left as positive, the system one to the right.
    void SideWheel(int delta) override { Take(Driver().SideWheel(-delta, Client({100, 50}))); }
    void SideThumb(int native) override
    {
        if (native == behaviour::ThumbEnd) {
            SCROLLINFO bar{};
            bar.cbSize = sizeof bar;
            bar.fMask = SIF_ALL;
            ::GetScrollInfo(Driver().Window(), SB_HORZ, &bar);
            // The furthest position a thumb can reach is one page short of the range: with nMax
            // 299 and nPage 100 it is 299 - 100 + 1 = 200. A page of 0 is taken as 1, which gives
            // nMax itself.
            native = bar.nMax - std::max<int>(1, static_cast<int>(bar.nPage)) + 1;
        }
        // A drag is a track, a final position and an end, in that order. The position travels in
        // the upper 16 bits of wParam, so a value above 65535 would lose its high part.
        Take(Driver().Post({{WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, native), 0},
                            {WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, native), 0},
                            {WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0}}));
    }
    void Bar(behaviour::ScrollAction action) override
    {
        using A = behaviour::ScrollAction;
        // An action without an entry here makes at() throw, so it cannot pass as a step that did
        // nothing.
        const std::map<A, UINT> requests = {
            {A::LineBack, SB_LINEUP},      {A::LineForward, SB_LINEDOWN}, {A::PageBack, SB_PAGEUP},
            {A::PageForward, SB_PAGEDOWN}, {A::ToStart, SB_TOP},          {A::ToEnd, SB_BOTTOM},
        };
        // The system ends a scroll bar request with SB_ENDSCROLL when the button comes up, so the
        // window gets that as well.
        Take(Driver().Post({{WM_VSCROLL, MAKEWPARAM(requests.at(action), 0), 0},
                            {WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0}}));
    }
    void Thumb(int native) override
    {
        // To the end the thumb is dragged by the mouse; to a position, the
        // messages carry it.
        if (native == behaviour::ThumbEnd) {
            Take(Driver().DragThumb(1.0));
            return;
        }
        Take(Driver().Post({{WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, native), 0},
                            {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, native), 0},
                            {WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0}}));
    }
    void Pan(int ms) override { Take(Driver().Wait(ms)); }
    behaviour::Observation Observe() override
    {
        // Settling comes first, and its outcome is gathered too, so that repaints still pending
        // after the last action belong to this observation.
        const TreeWindowOutcome outcome = Driver().Settle();
        Take(outcome);
        behaviour::Observation seen;
        seen.focusedRow = outcome.focusedRow ? static_cast<std::int64_t>(*outcome.focusedRow) : -1;
        // One selected row gives its index, none gives -1 and several give -2, so a wrong multiple
        // selection cannot pass for either of the others.
        seen.selectedRow = outcome.selectedRows.size() == 1
                               ? static_cast<std::int64_t>(outcome.selectedRows[0])
                           : outcome.selectedRows.empty() ? -1
                                                          : -2;
        // With no top row this reads 0, the same as a list at its start; rowCount tells the two
        // apart.
        seen.topRow = outcome.topRow.value_or(0);
        seen.rowCount = window_.Tree().VisibleCount();
        seen.offset = outcome.vertical.nPos;
        seen.left = SidewaysPosition();
        seen.panning = Driver().ShowsPanningCursor();
        // The exchange hands over what was gathered and leaves nothing behind for the next
        // observation.
        seen.repainted = std::exchange(repainted_, {});
        seen.textRequests = std::exchange(texts_, 0);
        return seen;
    }

private:
    TreeWindowDriver &Driver() { return window_.Driver(); }
    int SidewaysPosition()
    {
        SCROLLINFO bar{};
        bar.cbSize = sizeof bar;
        bar.fMask = SIF_POS;
        ::GetScrollInfo(Driver().Window(), SB_HORZ, &bar);
        return bar.nPos;
    }
    void Take(const TreeWindowOutcome &outcome)
    {
        // Rows are merged and requests are summed, so several calls before one Observe read as a
        // single total.
        repainted_.insert(outcome.repaintedRows.begin(), outcome.repaintedRows.end());
        texts_ += outcome.textRequests;
    }
    void Drop()
    {
        repainted_.clear();
        texts_ = 0;
    }
    // The table measures points from the top of the rows area, while mouse messages count from the
    // top of the client area. If the rows began at 20, the point (100, 50) would become (100, 70).
    POINT Client(behaviour::ViewPoint at) { return {at.x, at.y + Driver().RowsArea().top}; }
    TreeWindowDriver::Message Message(UINT message, WPARAM keys, behaviour::ViewPoint at)
    {
        const POINT p = Client(at);
        // Each coordinate is cut to 16 bits. A small negative one, as in a drag past the edge,
        // still reads back correctly when the receiver takes the halves as signed.
        return {message, keys, MAKELPARAM(p.x, p.y)};
    }
    struct ButtonMessages
    {
        UINT down;
        UINT up;
        WPARAM keys;
    };
    static ButtonMessages Messages(behaviour::MouseButton button)
    {
        switch (button) {
        case behaviour::MouseButton::Left:
            return {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON};
        case behaviour::MouseButton::Right:
            return {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON};
        case behaviour::MouseButton::Middle:
            return {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON};
        }
        throw std::logic_error("no such button");
    }
    static WPARAM NativeKey(behaviour::ViewKey key)
    {
        using K = behaviour::ViewKey;
        switch (key) {
        case K::Up:
            return VK_UP;
        case K::Down:
            return VK_DOWN;
        case K::PageUp:
            return VK_PRIOR;
        case K::PageDown:
            return VK_NEXT;
        case K::Home:
            return VK_HOME;
        case K::End:
            return VK_END;
        case K::Left:
            return VK_LEFT;
        case K::Right:
            return VK_RIGHT;
        case K::Plus:
            return VK_ADD;
        case K::Minus:
            return VK_SUBTRACT;
        case K::Escape:
            return VK_ESCAPE;
        case K::Backspace:
            return VK_BACK;
        case K::Other:
            break;
        }
        // Other goes in as the letter A, an ordinary character key in place of a navigation key.
        return 'A';
    }

    PhonebookWindow &window_;
    behaviour::RowSet repainted_;
    std::uint64_t texts_ = 0;
};

std::wstring FixtureCell(TVirtualStringTree &tree, PVirtualNode node, TColumnIndex column)
{
    // The int stored in the node picks its text, so the node's data must be filled in before its
    // cell is asked for. Copying unit by unit is enough because wchar_t holds UTF-16 on Windows.
    const std::u16string text = behaviour::FixtureText(*tree.GetNodeData<int>(node), column);
    return std::wstring(text.begin(), text.end());
}

} // namespace

class BehaviourTable : public PhonebookWindow
{
};

TEST_F(BehaviourTable, TheWindowFollowsTheTable)
{
    // One driver and one window serve the whole table. Failures are added without stopping, so a
    // case that fails does not hide the ones after it.
    Win32ViewDriver run(*this);
    for (const behaviour::BehaviourCase &behaviourCase : behaviour::BehaviourTable()) {
        for (const std::string &failure : behaviour::RunCase(run, behaviourCase))
            ADD_FAILURE() << failure;
        SCOPED_TRACE(behaviourCase.name);
        // The pixels are checked in whatever state the case's last step left: scrolled, expanded
        // or selected.
        const auto problems = DrawnCellProblems(
            [&](PVirtualNode node, TColumnIndex column) { return FixtureCell(*tree, node, column); });
        EXPECT_TRUE(problems.empty()) << Lines(problems);
    }
}

TEST_F(BehaviourTable, NestedRowsShowTheirTextAtTheirLevel)
{
    Rebuild([](TVirtualStringTree &tree) { behaviour::InstallFixture(tree); });
    FitRowsArea(behaviour::FixtureWidth, behaviour::FixtureHeight);
    const auto cells = [&](PVirtualNode node, TColumnIndex column) {
        return FixtureCell(*tree, node, column);
    };
    // Node 1 and its first child open by keyboard: levels 0, 1 and 2 in sight.
    for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_ADD})
        driver->Key(key);
    // 40 roots, 3 children of node 1 and 2 of its first child make 45. Row 3 is the first of those
    // last two: rows 0 and 1 are roots and row 2 is the opened child.
    EXPECT_EQ(tree->VisibleCount(), 45u);
    EXPECT_EQ(tree->GetNodeLevel(tree->GetNodeAtRow(3)), 2u);
    auto problems = DrawnCellProblems(cells, "nested-open");
    EXPECT_TRUE(problems.empty()) << Lines(problems);

    // Node 1's button closes it again, and the rows below move up.
    const TreeWindowOutcome closed = driver->Click(driver->ButtonPoint(1, tree->GetNodeAtRow(1)));
    EXPECT_EQ(tree->VisibleCount(), 40u);
    // The focus was on the child in row 2, which closing hides, so it has to end on node 1 and not
    // on a row out of sight. All 5 nested rows go at once.
    EXPECT_EQ(closed.focusedRow, 1u);
    problems = DrawnCellProblems(cells);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}
