// The behaviour table against the view core alone: the core's host records
// what a window would draw, and a paint is simulated by asking each cell of
// the rows drawn for its text.
#include "CoreHarness.h"
#include "ViewBehaviourTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace behaviour {
namespace {

class CoreDriver final : public ViewDriver
{
public:
    void Reset() override
    {
        harness = std::make_unique<CoreHarness>(FixtureWidth, FixtureHeight, 0);
        InstallFixture(harness->tree);
        harness->host.dirty.clear();
    }
    void Key(ViewKey key) override { harness->core->KeyDown(key); }
    void Press(MouseButton button, ViewPoint at) override { harness->core->MouseDown(button, at); }
    void Release(MouseButton button, ViewPoint at) override { harness->core->MouseUp(button, at); }
    void MoveTo(ViewPoint at) override { harness->core->MouseMove(at); }
    void DoubleClick(ViewPoint at) override
    {
        harness->core->MouseDown(MouseButton::Left, at);
        harness->core->MouseUp(MouseButton::Left, at);
        harness->core->MouseDoubleClick(MouseButton::Left, at);
        harness->core->MouseUp(MouseButton::Left, at);
    }
    void Wheel(int delta) override { harness->core->Wheel(delta, 3); }
    void Thumb(int native) override
    {
        const auto &bar = harness->core->Scroll(ScrollAxis::Vertical);
        harness->core->ScrollBar(ScrollAxis::Vertical, ScrollAction::Thumb,
                                 native == ThumbEnd ? bar.NativeMaximum() : native);
    }
    void Pan(int ms) override { harness->core->PanTick(ms); }
    Observation Observe() override
    {
        TVirtualStringTree &tree = harness->tree;
        TreeViewCore &core = *harness->core;
        Observation seen;
        PVirtualNode focused = tree.FocusedNode();
        seen.focusedRow = focused ? static_cast<std::int64_t>(tree.GetRowOf(focused)) : -1;
        for (PVirtualNode n = tree.GetNodeAtRow(0); n; n = tree.GetNextVisible(n))
            if (tree.Selected(n))
                seen.selectedRow = static_cast<std::int64_t>(tree.GetRowOf(n));
        seen.topRow = core.TopRow();
        seen.rowCount = tree.VisibleCount();
        seen.offset = core.Scroll(ScrollAxis::Vertical).Offset();
        seen.panning = core.Panning();
        seen.repainted = harness->TakeDirtyRows();
        const auto before = tree.TextRequestCount();
        const auto columns = core.Columns().Spans();
        for (std::uint64_t row : seen.repainted)
            for (const ColumnSpan &span : columns)
                tree.GetText(tree.GetNodeAtRow(row), span.column);
        seen.textRequests = tree.TextRequestCount() - before;
        return seen;
    }

    std::unique_ptr<CoreHarness> harness;
};

TEST(ViewBehaviour, TheCoreFollowsTheTable)
{
    CoreDriver driver;
    for (const BehaviourCase &behaviourCase : BehaviourTable()) {
        for (const std::string &failure : RunCase(driver, behaviourCase))
            ADD_FAILURE() << failure;
    }
}

} // namespace
} // namespace behaviour
