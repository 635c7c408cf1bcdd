// What a screen reader reads of the list and a row, from any toolkit, and the
// panning mode's dead zone: a release ends a pan only after the pointer left it.
#include "tree/view/AccessibleText.h"
#include "behaviour/CoreHarness.h"
#include "tree/view/PanningMode.h"

#include <gtest/gtest.h>

using namespace behaviour;

TEST(AccessibleText, TheListIsNamedByItsCaptionsAndARowByItsColumns)
{
    CoreHarness h;
    const char16_t *captions[] = {u"이름", u"전화번호", u"성별"};
    for (int c = 0; c < 3; ++c)
        h.tree.Header().Column(c).Text = WideString(captions[c]);
    const PVirtualNode row = h.tree.AddChild(nullptr);
    EXPECT_EQ(TreeAccessibleName(h.tree), WideString(u"이름, 전화번호, 성별"));
    EXPECT_EQ(RowAccessibleName(h.tree, row), h.tree.GetText(row, 0));

    const auto described = [&](std::initializer_list<int> columns) {
        std::u16string text;
        for (const int c : columns)
            text += (text.empty() ? u"" : u", ") + std::u16string(captions[c]) + u": " +
                    std::u16string(h.tree.GetText(row, c).view());
        return WideString(std::move(text));
    };
    EXPECT_EQ(RowAccessibleDescription(h.tree, row), described({1, 2}));
    // In on-screen order, column 0 left out wherever it stands.
    h.tree.Header().ColumnMoved({2, 0, 1});
    EXPECT_EQ(RowAccessibleDescription(h.tree, row), described({2, 1}));
}

TEST(PanningMode, AReleaseEndsThePanOnlyBeyondTheDeadZone)
{
    constexpr int zone = PanningMode::DeadZone;
    for (const ViewPoint step : {ViewPoint{1, 0}, ViewPoint{0, 1}, ViewPoint{-1, 0}, ViewPoint{0, -1}}) {
        SCOPED_TRACE(testing::Message() << step.x << "," << step.y);
        PanningMode pan;
        pan.Start({100, 100});
        pan.Move({100 + zone * step.x, 100 + zone * step.y});
        EXPECT_FALSE(pan.Release()) << "a click: the pan goes on until the next one";
        EXPECT_TRUE(pan.Active());
        pan.Move({100 + (zone + 1) * step.x, 100 + (zone + 1) * step.y});
        EXPECT_TRUE(pan.Release()) << "dragged: the release ends it";
        EXPECT_FALSE(pan.Active());
    }
}
