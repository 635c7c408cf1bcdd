// A cell's static text, shown after its own text where the tree asks for it:
// the row drawn with it differs from the row drawn without it right of the
// cell's text, and nowhere left of it.
#include "CellPicture.h"
#include "PhonebookWindow.h"
#include "behaviour/ViewBehaviourTable.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testing_support;

namespace {

class StaticText : public PhonebookWindow
{
protected:
    // The first row of the list whose first column says `extra` after its text.
    Picture FirstRow(const char16_t *extra)
    {
        Rebuild([&](TVirtualStringTree &tree) {
            behaviour::InstallFixture(tree);
            tree.TreeOptions().PaintOptions.Include(toShowStaticText);
            tree.OnGetText = [extra](TBaseVirtualTree *sender, PVirtualNode node, TColumnIndex column,
                                     TVSTTextType type, WideString &text) {
                if (type == ttStatic)
                    text = WideString(column == 0 ? extra : u"");
                else if (column >= 0 && column <= 2)
                    text = WideString(behaviour::FixtureText(*sender->GetNodeData<int>(node), column));
            };
        });
        FitRowsArea(behaviour::FixtureWidth, behaviour::FixtureHeight);
        Driver().Settle();
        return Picture::OfWindow(Driver().Window());
    }
};

TEST_F(StaticText, IsDrawnRightOfTheCellsText)
{
    const Picture with = FirstRow(u"(static)");
    const Picture without = FirstRow(u"");
    const RECT rows = Driver().RowsArea();
    const auto [left, right] = Driver().ColumnEdges(0);
    int changed = 0, firstChanged = right;
    for (int y = rows.top; y < rows.top + Driver().RowHeight(); ++y)
        for (int x = left; x < right; ++x)
            if (with.At(x, y) != without.At(x, y)) {
                ++changed;
                firstChanged = std::min(firstChanged, x);
            }
    EXPECT_GT(changed, 20);
    // The cell's own text, "Item 0", takes more than a few pixels.
    EXPECT_GT(firstChanged, left + 20);
}

} // namespace
