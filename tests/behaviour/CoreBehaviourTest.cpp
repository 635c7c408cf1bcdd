// The behaviour table against the view core alone: the core's host records
// what a window would draw, and a paint is simulated by asking each cell of
// the rows drawn for its text.
#include "CoreHarness.h"
#include "ViewBehaviourTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace behaviour {
namespace {

// Turns the table's steps into calls on the harness and reads the outcome back in Observe. Reset
// must come first: the harness is null until then, and each Reset builds a new one, so no state
// passes from one case to the next.
class CoreDriver final : public ViewDriver
{
public:
    void Reset() override
    {
        harness = std::make_unique<CoreHarness>(FixtureWidth, FixtureHeight, 0);
        InstallFixture(harness->tree);
        // As a window does once it has taken over the new columns.
        harness->core->StructureChanged();
        // Drops whatever the setup marked dirty, so that the first observation reports only what
        // the case's own steps caused.
        harness->host.dirty.clear();
    }
    void Key(ViewKey key, KeyModifiers modifiers) override { harness->core->KeyDown(key, modifiers); }
    void Press(MouseButton button, ViewPoint at) override { harness->core->MouseDown(button, at); }
    void Release(MouseButton button, ViewPoint at) override { harness->core->MouseUp(button, at); }
    void MoveTo(ViewPoint at) override { harness->core->MouseMove(at); }
    // The order in which a window receives it: the double-click message takes the place of the
    // second press, and a release follows each.
    void DoubleClick(ViewPoint at) override
    {
        harness->core->MouseDown(MouseButton::Left, at);
        harness->core->MouseUp(MouseButton::Left, at);
        harness->core->MouseDoubleClick(MouseButton::Left, at);
        harness->core->MouseUp(MouseButton::Left, at);
    }
    void Wheel(int delta) override { harness->core->Wheel(delta, 3); }
    void SideWheel(int delta) override { harness->core->Wheel(delta, 3, ScrollAxis::Horizontal); }
    void Bar(ScrollAction action) override { harness->core->ScrollBar(ScrollAxis::Vertical, action); }
    void Thumb(int native) override { DragThumb(ScrollAxis::Vertical, native); }
    void SideThumb(int native) override { DragThumb(ScrollAxis::Horizontal, native); }
    // ThumbEnd stands for the far end of the bar, read at the moment of the drag because the
    // maximum depends on the bar's current state; other values pass through as they are.
    void DragThumb(ScrollAxis axis, int native)
    {
        const auto &bar = harness->core->Scroll(axis);
        harness->core->ScrollBar(axis, ScrollAction::Thumb,
                                 native == ThumbEnd ? bar.NativeMaximum() : native);
    }
    void Pan(int ms) override { harness->core->PanTick(ms); }
    // Reads the state first, then simulates the paint and empties the dirty list, so each call
    // reports only the repainting since the one before.
    Observation Observe() override
    {
        TVirtualStringTree &tree = harness->tree;
        TreeViewCore &core = *harness->core;
        Observation seen;
        PVirtualNode focused = tree.FocusedNode();
        // -1 means that no node has the focus.
        seen.focusedRow = focused ? static_cast<std::int64_t>(tree.GetRowOf(focused)) : -1;
        // Walks the visible nodes only and does not stop at a match: with several selected, the
        // last one in row order is reported.
        for (PVirtualNode n = tree.GetNodeAtRow(0); n; n = tree.GetNextVisible(n))
            if (tree.Selected(n))
                seen.selectedRow = static_cast<std::int64_t>(tree.GetRowOf(n));
        seen.topRow = core.TopRow();
        seen.rowCount = tree.VisibleCount();
        seen.offset = core.Scroll(ScrollAxis::Vertical).Offset();
        seen.left = core.Scroll(ScrollAxis::Horizontal).Offset();
        seen.panning = core.Panning();
        // A paint as a window makes it: each row once, the cells its dirty
        // parts reach asked for their text.
        std::map<std::uint64_t, std::pair<int, int>> reach;
        // Collects one horizontal span per row, clipped to the viewport. Spans of the same row
        // merge into their hull: 0 to 40 and 100 to 160 become 0 to 160, so cells in the gap are
        // asked for text too.
        for (const ViewRect &r : harness->host.dirty) {
            const int left = std::max(0, r.left), right = std::min(core.ViewportWidth(), r.Right());
            if (left >= right)
                continue;
            const RowsToPaint rows = core.RowsIn(r);
            for (std::uint64_t i = 0; i < rows.count; ++i) {
                auto [at, fresh] = reach.try_emplace(rows.firstRow + i, left, right);
                if (!fresh)
                    at->second = {std::min(at->second.first, left), std::max(at->second.second, right)};
            }
        }
        harness->host.dirty.clear();
        // Taken after the state is read, so the difference counts the paint's requests alone: 12
        // before and 15 after gives 3.
        const auto before = tree.TextRequestCount();
        for (const auto &[row, span] : reach) {
            seen.repainted.insert(row);
            // One row high and as wide as the merged span, which limits the cells PaintOf is asked
            // for.
            const ViewRect band{span.first, core.RowRect(row).top, span.second - span.first,
                                core.RowHeight()};
            for (const CellPaint &cell : core.PaintOf(tree.GetNodeAtRow(row), band.top, band).cells)
                tree.GetText(tree.GetNodeAtRow(row), cell.column);
        }
        seen.textRequests = tree.TextRequestCount() - before;
        return seen;
    }

    std::unique_ptr<CoreHarness> harness;
};

TEST(ViewBehaviour, TheCoreFollowsTheTable)
{
    CoreDriver driver;
    for (const BehaviourCase &behaviourCase : BehaviourTable()) {
        // ADD_FAILURE does not end the test, so one run reports the failures of all cases.
        for (const std::string &failure : RunCase(driver, behaviourCase))
            ADD_FAILURE() << failure;
    }
}

} // namespace
} // namespace behaviour
