// What every screen reader is told of the list, decided once for both
// backends: on the behaviour table's fixture in a view core.
#include "tree/view/AccessibleTreeModel.h"
#include "behaviour/CoreHarness.h"
#include "behaviour/ViewBehaviourTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace behaviour;

namespace {

// Copies the text out as a standard string, so that EXPECT_EQ can compare it directly with u""
// literals.
std::u16string Read(const WideString &text)
{
    return std::u16string(text.view());
}

// The model is built together with the harness, before SetUp gives the columns their captions and
// the tree its rows. The tests therefore also rely on the model reading the tree when asked, not
// when constructed.
class AccessibleModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char16_t *captions[] = {u"이름", u"전화번호", u"성별"};
        for (int c = 0; c < 3; ++c)
            h.tree.Header().Column(c).Text = WideString(captions[c]);
        InstallFixture(h.tree);
    }

    // Looks the row up at the moment of the call. A number means another node once something above
    // it expands: with row 1 open and its three children shown, Row(2) is the first child and the
    // old row 2 is Row(5).
    PVirtualNode Row(std::uint64_t row) { return model.NodeAt(row); }

    // Must stay declared before the model, whose initialiser takes the tree and the core from it.
    CoreHarness h;
    AccessibleTreeModel model{h.tree, *h.core};
};

TEST_F(AccessibleModel, NamesFollowTheMainColumnAndTheOnScreenOrder)
{
    struct Case
    {
        const char *what;
        TColumnIndex main;
        std::vector<TColumnIndex> order;
        int expectedMain;
        std::u16string name, description;
    };
    // A main column outside 0 to 2 falls back to column 0, as 3 and NoColumn show. The description
    // takes the on-screen order and drops the main column: order 2, 0, 1 with main column 0 leaves
    // 2, 1.
    const Case cases[] = {
        {"as declared", 0, {0, 1, 2}, 0, u"Item 0", u"전화번호: 02-555-0, 성별: G0"},
        {"columns moved", 0, {2, 0, 1}, 0, u"Item 0", u"성별: G0, 전화번호: 02-555-0"},
        {"another main column", 1, {0, 1, 2}, 1, u"02-555-0", u"이름: Item 0, 성별: G0"},
        {"a main column just past the last", 3, {0, 1, 2}, 0, u"Item 0", u"전화번호: 02-555-0, 성별: G0"},
        {"no main column", NoColumn, {0, 1, 2}, 0, u"Item 0", u"전화번호: 02-555-0, 성별: G0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The header keeps its settings from one case to the next, so both the main column and the
        // order are set afresh here.
        h.tree.Header().MainColumn = c.main;
        h.tree.Header().ColumnMoved(c.order);
        EXPECT_EQ(model.ColumnCount(), 3);
        EXPECT_EQ(model.MainColumn(), c.expectedMain);
        EXPECT_EQ(Read(model.Name()), u"이름, 전화번호, 성별"); // declaration order, always
        EXPECT_EQ(Read(model.RowName(Row(0))), c.name);
        EXPECT_EQ(Read(model.RowDescription(Row(0))), c.description);
        EXPECT_EQ(Read(model.RowAnnouncement(Row(0))), c.name + u", " + c.description);
    }
    EXPECT_EQ(Read(model.ColumnName(1)), u"전화번호");
    // Index 3 is one past the last column; it reads as empty text, for a caption here and for a
    // cell below.
    EXPECT_EQ(Read(model.ColumnName(3)), u"");
    EXPECT_EQ(Read(model.CellText(Row(2), 2)), u"G7");
    EXPECT_EQ(Read(model.CellText(Row(2), 3)), u"");
}

TEST(AccessibleModelWithoutColumns, ShowsOneColumnAskedForWithoutAnIndex)
{
    CoreHarness h(480, 180, 0);
    std::vector<TColumnIndex> asked;
    h.tree.OnGetNodeDataSize = [](TBaseVirtualTree *, int &size) { size = sizeof(int); };
    h.tree.OnGetText = [&](TBaseVirtualTree *, PVirtualNode, TColumnIndex column, TVSTTextType,
                           WideString &text) {
        asked.push_back(column);
        text = WideString(u"only");
    };
    h.tree.AddChild(nullptr);
    const AccessibleTreeModel model(h.tree, *h.core);
    EXPECT_EQ(model.ColumnCount(), 1);
    EXPECT_EQ(model.MainColumn(), 0);
    EXPECT_EQ(Read(model.Name()), u"");
    EXPECT_EQ(Read(model.RowName(model.NodeAt(0))), u"only");
    EXPECT_EQ(Read(model.RowDescription(model.NodeAt(0))), u"");
    // With an empty description the name stands alone, without a trailing comma.
    EXPECT_EQ(Read(model.RowAnnouncement(model.NodeAt(0))), u"only");
    // Compares the record with an equally long list of NoColumn, so a single request for column 0
    // would fail it. An empty record would pass, hence the check that follows.
    EXPECT_EQ(asked, std::vector<TColumnIndex>(asked.size(), NoColumn));
    EXPECT_FALSE(asked.empty());
}

TEST_F(AccessibleModel, RowsInSightAreThoseTheViewShowsEvenInPart)
{
    EXPECT_EQ(model.RowCount(), std::uint64_t{FixtureRoots});
    RowSpan span = model.RowsInSight();
    EXPECT_EQ(span.first, 0u);
    EXPECT_EQ(span.count, 10u);
    // Row 0 still shows its lower half and row 10 its upper half, so the ten rows become eleven, 0
    // to 10.
    h.core->ScrollToOffset(ScrollAxis::Vertical, 9); // half a row off the top, half a row in at the bottom
    span = model.RowsInSight();
    EXPECT_EQ(span.first, 0u);
    EXPECT_EQ(span.count, 11u);
    EXPECT_TRUE(span.Contains(10));
    EXPECT_FALSE(span.Contains(11));
    EXPECT_EQ(model.NodeAt(FixtureRoots), nullptr);
}

TEST_F(AccessibleModel, StatesFollowTheKeys)
{
    const auto state = [&](std::uint64_t row, bool focused) { return model.RowState(Row(row), focused); };
    // Both nodes are held by pointer because the row numbers below them shift when the parent
    // expands.
    PVirtualNode parent = Row(1);
    PVirtualNode child = h.tree.GetChild(parent, 0);
    const AccessibleState collapsed{.focusable = true, .selectable = true, .expandable = true};
    EXPECT_EQ(state(1, true), collapsed);
    EXPECT_EQ(model.RowState(child, true), AccessibleState{}); // inside a collapsed node: no row at all
    EXPECT_FALSE(model.RowOf(child));

    // Nothing has the focus yet: the first Down lands on row 0 and the second on row 1.
    h.core->KeyDown(ViewKey::Down);
    h.core->KeyDown(ViewKey::Down);
    AccessibleState focused = collapsed;
    focused.selected = focused.focused = true;
    EXPECT_EQ(state(1, true), focused);
    focused.focused = false; // the window without the keyboard focus
    EXPECT_EQ(state(1, false), focused);

    h.core->KeyDown(ViewKey::Right);
    focused.focused = focused.expanded = true;
    EXPECT_EQ(state(1, true), focused);
    // The first child comes directly below its parent at row 1, and the two siblings after it make
    // up the three added rows.
    EXPECT_EQ(model.RowOf(child), std::optional<std::uint64_t>{2});
    EXPECT_EQ(model.RowCount(), std::uint64_t{FixtureRoots + 3});
    EXPECT_TRUE(model.RowState(child, true).expandable);
    EXPECT_FALSE(model.RowState(child, true).expanded);

    // The focus and the expanded state are the main column's cell's only.
    AccessibleState other = focused;
    // Selection is left set, since it belongs to the whole row and so to its other cells too.
    other.focused = other.expandable = other.expanded = false;
    EXPECT_EQ(model.CellState(parent, 1, true), other);
    EXPECT_EQ(model.CellState(parent, 0, true), focused);

    h.core->KeyDown(ViewKey::Left);
    focused.expanded = false;
    EXPECT_EQ(state(1, true), focused);
    EXPECT_EQ(model.FocusedRow(), std::optional<std::uint64_t>{1});
    // A node without children may carry the expanded flag; it still has nothing to expand.
    h.tree.SetExpanded(Row(0), true);
    EXPECT_FALSE(state(0, true).expandable);
    EXPECT_FALSE(state(0, true).expanded);
    // The view is still scrolled to the top with row 1 collapsed, so rows 0 to 9 are in sight and
    // row 12 is not.
    EXPECT_TRUE(state(12, true).offscreen);
    EXPECT_FALSE(state(9, true).offscreen);
}

TEST_F(AccessibleModel, ActionsGoThroughTheCore)
{
    PVirtualNode parent = Row(1);
    // Discards the rows marked dirty while the fixture was set up, so that the later check sees
    // only what the toggle repaints.
    h.TakeDirtyRows();
    EXPECT_EQ(model.DefaultAction(Row(0)), RowAction::Select);
    EXPECT_EQ(model.DefaultAction(parent), RowAction::Expand);
    model.DoDefaultAction(parent);
    EXPECT_TRUE(h.tree.Expanded(parent));
    EXPECT_EQ(model.DefaultAction(parent), RowAction::Collapse);
    EXPECT_EQ(h.TakeDirtyRows(), Span(1, 9)); // the core repaints from the toggled row down
    // Collapses the parent again, so the row numbers used below count root nodes only.
    model.Toggle(parent);
    EXPECT_FALSE(h.tree.Expanded(parent));
    model.Toggle(Row(0)); // nothing to toggle
    EXPECT_FALSE(h.tree.Expanded(Row(0)));
    EXPECT_EQ(h.tree.FocusedNode(), nullptr); // toggling moves no focus

    model.DoDefaultAction(Row(0));
    EXPECT_EQ(model.FocusedRow(), std::optional<std::uint64_t>{0});
    // Row 30 lies well below the ten rows in sight, so the last check holds only if selecting
    // scrolls. The selection also moves: row 0, selected just before, must lose it.
    model.Select(Row(30)); // scrolled into sight as the keyboard would
    EXPECT_EQ(model.FocusedRow(), std::optional<std::uint64_t>{30});
    EXPECT_TRUE(h.tree.Selected(Row(30)));
    EXPECT_FALSE(h.tree.Selected(Row(0)));
    EXPECT_TRUE(model.RowsInSight().Contains(30));
}

} // namespace
