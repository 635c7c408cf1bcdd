// The list's header control and the tree's columns: the tree's order is the
// header's, a width the user gives is bounded and told to the tree, a column
// that may not be resized is not, a reorder leaves the widths, and columns
// read anew replace the old ones.
#include "PhonebookWindow.h"
#include "forms/LayoutLoader.h"
#include "layout/LayoutReader.h"
#include "tree/TreePeer.h"
#include "win32/Win32Api.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using testing_support::PhonebookWindow;

namespace {

class HeaderControl : public PhonebookWindow
{
protected:
    std::vector<int> Order() const
    {
        std::vector<int> order(static_cast<std::size_t>(Tree().Header().ColumnCount()));
        ::SendMessageW(driver->Header(), HDM_GETORDERARRAY, order.size(),
                       reinterpret_cast<LPARAM>(order.data()));
        return order;
    }
    int ItemCount() const
    {
        return static_cast<int>(::SendMessageW(driver->Header(), HDM_GETITEMCOUNT, 0, 0));
    }
    std::wstring ItemText(int item) const
    {
        wchar_t text[64]{};
        HDITEMW info{};
        info.mask = HDI_TEXT;
        info.pszText = text;
        info.cchTextMax = static_cast<int>(std::size(text));
        ::SendMessageW(driver->Header(), HDM_GETITEMW, static_cast<WPARAM>(item),
                       reinterpret_cast<LPARAM>(&info));
        return text;
    }
    int ItemWidth(int item) const
    {
        HDITEMW info{};
        info.mask = HDI_WIDTH;
        ::SendMessageW(driver->Header(), HDM_GETITEMW, static_cast<WPARAM>(item),
                       reinterpret_cast<LPARAM>(&info));
        return info.cxy;
    }
    // What a drag on the header's divider asks for: the control changes the item and tells the list.
    void UserSets(int item, UINT mask, int width, int order = 0)
    {
        HDITEMW info{};
        info.mask = mask;
        info.cxy = width;
        info.iOrder = order;
        ::SendMessageW(driver->Header(), HDM_SETITEMW, static_cast<WPARAM>(item),
                       reinterpret_cast<LPARAM>(&info));
        driver->Settle();
    }
    int TreeWidth(int column) { return Tree().Header().Column(column).Width; }
    // A layout's "Columns" read into the showing list, as a form that reads its header again does.
    void ReadColumns(const char *columns)
    {
        const layout::Value read = layout::Parse(columns, "columns");
        LayoutLoader loader(*Form1, TForm1::Class(), "columns");
        ASSERT_TRUE(
            Tree().Header().ReadProperty(PropertyReader(loader, read.members.at(0), "Header.Columns")));
        driver->Settle();
    }
    // Whether the list lets the header start dragging `item`, as the control asks it.
    bool DragAllowed(int item) const
    {
        NMHEADERW begin{};
        begin.hdr.hwndFrom = driver->Header();
        begin.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(driver->Header()));
        begin.hdr.code = HDN_BEGINDRAG;
        begin.iItem = item;
        return ::SendMessageW(driver->Window(), WM_NOTIFY, begin.hdr.idFrom,
                              reinterpret_cast<LPARAM>(&begin)) == FALSE;
    }
    TVirtualStringTree &Tree() const { return *tree; }
};

} // namespace

TEST_F(HeaderControl, TheTreesColumnOrderIsTheHeadersOrder)
{
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    // As reading a layout's header does: the positions change, and the view is told.
    Tree().Header().ColumnMoved({2, 0, 1});
    dynamic_cast<platform::backend::TreePeer &>(*Tree().Peer()).HeaderChanged();
    driver->Settle();
    EXPECT_EQ(Order(), (std::vector<int>{2, 0, 1}));
}

TEST_F(HeaderControl, AWidthTheUserGivesIsBoundedAndToldToTheTree)
{
    struct Case
    {
        int column, asked, kept;
    };
    for (const Case c : {Case{0, 5, 10}, Case{1, 20'000, 10'000}, Case{2, 123, 123}}) {
        SCOPED_TRACE(c.column);
        UserSets(c.column, HDI_WIDTH, c.asked);
        EXPECT_EQ(ItemWidth(c.column), c.kept);
        EXPECT_EQ(TreeWidth(c.column), c.kept);
    }
}

TEST_F(HeaderControl, WithoutColumnResizeTheWidthStays)
{
    Rebuild([](TVirtualStringTree &tree) { tree.Header().Options.Exclude(hoColumnResize); });
    UserSets(0, HDI_WIDTH, 150);
    EXPECT_EQ(ItemWidth(0), 200);
    EXPECT_EQ(TreeWidth(0), 200);
}

TEST_F(HeaderControl, AReorderLeavesTheWidths)
{
    UserSets(0, HDI_ORDER, 0, 2);
    const int widths[] = {200, 200, 70};
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(ItemWidth(column), widths[column]);
        EXPECT_EQ(TreeWidth(column), widths[column]);
    }
}

// The rows follow a width the user gives: the list scrolls sideways over the
// columns as they are now.
TEST_F(HeaderControl, TheRowsFollowAWidthTheUserGives)
{
    const auto range = [&] {
        SCROLLINFO bar{};
        bar.cbSize = sizeof bar;
        bar.fMask = SIF_RANGE;
        ::GetScrollInfo(driver->Window(), SB_HORZ, &bar);
        return bar.nMax - bar.nMin + 1;
    };
    UserSets(0, HDI_WIDTH, 700);
    EXPECT_EQ(range(), 700 + 200 + 70);
    UserSets(0, HDI_WIDTH, 900);
    EXPECT_EQ(range(), 900 + 200 + 70);
}

// The header moves with the columns as the list scrolls sideways, within the
// scroll's own message, not a turn of the message loop later.
TEST_F(HeaderControl, TheHeaderScrollsWithTheColumnsAtOnce)
{
    UserSets(0, HDI_WIDTH, 900);
    const HWND list = driver->Window();
    const auto headerLeft = [&] {
        RECT place{};
        ::GetWindowRect(driver->Header(), &place);
        ::MapWindowPoints(HWND_DESKTOP, list, reinterpret_cast<POINT *>(&place), 2);
        return place.left;
    };
    for (const WORD request : {SB_LINERIGHT, SB_PAGERIGHT, SB_RIGHT, SB_LINELEFT, SB_LEFT}) {
        SCOPED_TRACE(testing::Message() << "scroll request " << request);
        ::SendMessageW(list, WM_HSCROLL, MAKEWPARAM(request, 0), 0);
        const int position = ::GetScrollPos(list, SB_HORZ);
        EXPECT_EQ(request == SB_LEFT, position == 0);
        EXPECT_EQ(headerLeft(), -position);
    }
}

// Rows that just fit: a column widened past the view brings the horizontal
// bar, whose room they then lack, so the vertical bar comes too; narrowed
// again, both go.
TEST_F(HeaderControl, EachBarFollowsTheRoomTheOtherLeaves)
{
    const int h = driver->RowHeight();
    FitRowsArea(600, 8 * h);
    Press(8);
    driver->Settle();
    const HWND list = driver->Window();
    const auto shows = [&](LONG bar) { return (::GetWindowLongW(list, GWL_STYLE) & bar) != 0; };
    const struct
    {
        int width;
        bool bars;
    } steps[] = {{900, true}, {200, false}, {900, true}};
    for (const auto &[width, bars] : steps) {
        SCOPED_TRACE(testing::Message() << "first column " << width << " px");
        UserSets(0, HDI_WIDTH, width);
        EXPECT_EQ(shows(WS_HSCROLL), bars);
        EXPECT_EQ(shows(WS_VSCROLL), bars);
        const RECT rows = driver->RowsArea();
        EXPECT_EQ(rows.bottom - rows.top < 8 * h, bars);
    }
}

// A taller header leaves the rows less room: a page is what is left.
TEST_F(HeaderControl, ATallerHeaderShortensThePage)
{
    const auto page = [&] {
        SCROLLINFO bar{};
        bar.cbSize = sizeof bar;
        bar.fMask = SIF_PAGE;
        ::GetScrollInfo(driver->Window(), SB_VERT, &bar);
        return static_cast<int>(bar.nPage);
    };
    const int before = page();
    Tree().Header().Height += 40;
    dynamic_cast<platform::backend::TreePeer &>(*Tree().Peer()).HeaderChanged();
    driver->Settle();
    EXPECT_EQ(page(), before - 40);
    const RECT rows = driver->RowsArea();
    EXPECT_EQ(page(), rows.bottom - rows.top);
}

// A header the tree does not show is hidden, not left as a window of no
// height that a screen reader would still find; shown again, it comes back.
TEST_F(HeaderControl, AHeaderTheTreeHidesIsNoVisibleWindow)
{
    for (const bool shown : {false, true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown)
            Tree().Header().Options.Include(hoVisible);
        else
            Tree().Header().Options.Exclude(hoVisible);
        dynamic_cast<platform::backend::TreePeer &>(*Tree().Peer()).HeaderChanged();
        driver->Settle();
        EXPECT_EQ(::IsWindowVisible(driver->Header()) != 0, shown);
        EXPECT_EQ(driver->RowsArea().top > 0, shown);
    }
}

// A layout's columns read into the list while it shows, as a form that reads
// its header again does: the header holds those columns and no others, and an
// empty list of columns leaves the one blank item the header keeps.
TEST_F(HeaderControl, ColumnsReadAnewReplaceTheHeadersItems)
{
    using Items = std::vector<std::pair<std::wstring, int>>;
    const struct
    {
        const char *columns;
        Items items;
    } cases[] = {
        {R"({"Columns": [{"Text": "이름", "Width": 120}]})", Items{{L"이름", 120}}},
        {R"({"Columns": [{"Text": "A", "Width": 80, "Position": 1}, {"Text": "B", "Width": 90, "Position": 0}]})",
         Items{{L"A", 80}, {L"B", 90}}},
        {R"({"Columns": []})", Items{{L"", 10'000}}},
    };
    for (const auto &[columns, items] : cases) {
        SCOPED_TRACE(columns);
        Rebuild();
        ASSERT_EQ(ItemCount(), 3);
        ReadColumns(columns);
        Items shown;
        for (int item = 0; item < ItemCount(); ++item)
            shown.emplace_back(ItemText(item), ItemWidth(item));
        EXPECT_EQ(shown, items);
    }
}

// A drag starts on a column of the tree's while it lets its columns be moved,
// never on the blank item of a header without columns.
TEST_F(HeaderControl, OnlyTheTreesOwnColumnsAreDraggedAndOnlyWhereItSaysSo)
{
    EXPECT_TRUE(DragAllowed(0));
    EXPECT_TRUE(DragAllowed(2));
    EXPECT_FALSE(DragAllowed(3)) << "past the last column";
    Tree().Header().Options.Exclude(hoDrag);
    EXPECT_FALSE(DragAllowed(1)) << "without hoDrag";
    Tree().Header().Options.Include(hoDrag);
    ReadColumns(R"({"Columns": []})");
    EXPECT_FALSE(DragAllowed(0)) << "the blank item";
}
