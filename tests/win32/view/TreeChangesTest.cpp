// A sort or a clear changes the rows without any input to the window: what
// the window shows on the screen follows at once, before anything else makes
// it paint.
#include "CellPicture.h"
#include "PhonebookWindow.h"
#include "behaviour/ViewBehaviourTable.h"

using namespace testing_support;

namespace {

bool SamePixels(const Picture &a, const Picture &b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

class TreeChanges : public PhonebookWindow, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TreeChanges, AreShownAtOnce)
{
    const bool sort = GetParam();
    Rebuild([](TVirtualStringTree &tree) {
        behaviour::InstallFixture(tree);
        tree.OnCompareNodes = [](TBaseVirtualTree *sender, PVirtualNode a, PVirtualNode b, TColumnIndex,
                                 int &result) {
            result = *sender->GetNodeData<int>(a) - *sender->GetNodeData<int>(b);
        };
    });
    FitRowsArea(behaviour::FixtureWidth, behaviour::FixtureHeight);
    const auto cells = [&](PVirtualNode node, TColumnIndex column) {
        const std::u16string text = behaviour::FixtureText(*tree->GetNodeData<int>(node), column);
        return std::wstring(text.begin(), text.end());
    };
    ASSERT_TRUE(DrawnCellProblems(cells).empty());
    const Picture before = Picture::OfWindow(driver->Window());

    if (sort)
        tree->Sort(nullptr, 0, sdDescending);
    else
        tree->Clear();
    // Only what the change itself asked for is painted: reading the rows
    // back (the driver's outcome, the cell check) repaints everything.
    driver->Pump();
    ::UpdateWindow(driver->Window());
    driver->Pump();
    const Picture shown = Picture::OfWindow(driver->Window());

    const auto problems = DrawnCellProblems(cells);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    EXPECT_FALSE(SamePixels(shown, before)) << "the window on the screen did not change";
    EXPECT_TRUE(SamePixels(shown, Picture::OfWindow(driver->Window())))
        << "the window on the screen shows not what it draws now";
}

INSTANTIATE_TEST_SUITE_P(SortAndClear, TreeChanges, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Sort" : "Clear"; });

} // namespace
