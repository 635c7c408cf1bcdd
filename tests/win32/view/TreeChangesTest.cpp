// A sort, a clear or a new header height change the rows without any input to
// the window: what the window shows on the screen follows at once, before
// anything else makes it paint.
#include "CellPicture.h"
#include "PhonebookWindow.h"
#include "behaviour/ViewBehaviourTable.h"
#include "tree/TreePeer.h"

#include <iterator>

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

const struct
{
    const char *name;
    void (*apply)(TVirtualStringTree &);
} changes[] = {
    {"Sort", [](TVirtualStringTree &tree) { tree.Sort(nullptr, 0, sdDescending); }},
    {"Clear", [](TVirtualStringTree &tree) { tree.Clear(); }},
    // As a layout's header read into the showing list: the rows move up and
    // their area grows, more than a resize draws when it draws only what came
    // into sight.
    {"ShorterHeader",
     [](TVirtualStringTree &tree) {
         tree.TreeOptions().MiscOptions.Exclude(toFullRepaintOnResize);
         tree.Header().Height -= 10;
         dynamic_cast<platform::backend::TreePeer &>(*tree.Peer()).HeaderChanged();
     }},
};

class TreeChanges : public PhonebookWindow, public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(TreeChanges, AreShownAtOnce)
{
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

    changes[GetParam()].apply(*tree);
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

INSTANTIATE_TEST_SUITE_P(RowsAndHeader, TreeChanges, ::testing::Range(std::size_t{0}, std::size(changes)),
                         [](const auto &info) { return changes[info.param].name; });

} // namespace
