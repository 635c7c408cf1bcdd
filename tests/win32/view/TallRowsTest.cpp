// A list whose rows span more pixels than a scroll bar can count: the thumb
// still reaches from the first row to the last. Tall rows make that happen
// with few enough nodes for a 32-bit process.
#include "TreeWindowDriver.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/FormClass.h"
#include "win32/Win32Backend.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>

using namespace testing_support;

namespace {

// A node is 60000 pixels tall in a client area of 300, so the view never holds more than parts of
// two rows.
constexpr const char *tallRowsLayout = R"({
  "object": "TallRows", "class": "TTallRows", "Left": 100, "Top": 100, "ClientWidth": 400, "ClientHeight": 300,
  "Caption": "Tall rows",
  "children": [{
    "object": "Tree", "class": "TVirtualStringTree", "Left": 0, "Top": 0, "Width": 400, "Height": 300,
    "Align": "alClient", "DefaultNodeHeight": 60000,
    "Header": { "Options": ["hoVisible"], "Columns": [{ "Position": 0, "Width": 200, "Text": "Row" }] }
  }]
})";

class TTallRows : public TForm
{
public:
    TVirtualStringTree *Tree = nullptr;

    explicit TTallRows(TComponent *Owner) : TForm(Owner) { LoadLayout(Class(), tallRowsLayout, "tall rows"); }

    static const TFormClass &Class()
    {
        static const TFormClass formClass = TFormClass("TTallRows").Field("Tree", &TTallRows::Tree);
        return formClass;
    }
};

TTallRows *TallRows = nullptr;

} // namespace

TEST(TallRows, TheThumbReachesTheLastRowBeyondWhatAScrollBarCounts)
{
    TApplication application(std::make_unique<platform::win32::Win32Backend>());
    Application->CreateForm(TallRows);
    TVirtualStringTree &tree = *TallRows->Tree;
    // With no user data per node, the 100000 nodes stay small in memory.
    tree.OnGetNodeDataSize = [](TBaseVirtualTree *, int &size) { size = 0; };
    constexpr unsigned rows = 100000;
    for (unsigned i = 0; i < rows; ++i)
        tree.AddChild(nullptr);
    // 100000 rows of 60000 pixels make 6000000000, above INT_MAX at 2147483647. The cast widens
    // before the product is taken, which would overflow in 32 bits, and the assertion stops the
    // test if the layout no longer gives that height.
    ASSERT_GT(static_cast<long long>(rows) * tree.DefaultNodeHeight(), INT_MAX);
    TallRows->Show();
    // Declared after the application, the driver is destroyed first, while the tree whose handler
    // it restores still exists.
    TreeWindowDriver driver(tree);
    ::SetFocus(driver.Window());
    driver.Settle();

    TreeWindowOutcome outcome = driver.DragThumb(1.0);
    EXPECT_EQ(outcome.topRow, rows - 1);
    // A scroll bar with a page stops short of nMax: a range of 0 to 99 with a page of 10 ends at
    // position 90.
    EXPECT_EQ(outcome.vertical.nPos, outcome.vertical.nMax - static_cast<int>(outcome.vertical.nPage) + 1);
    outcome = driver.DragThumb(0.5);
    ASSERT_TRUE(outcome.topRow);
    // Half way is row 50000, give or take 2000, since one pixel of thumb travel covers many rows.
    EXPECT_NEAR(static_cast<double>(*outcome.topRow), rows / 2.0, rows / 50.0);
    EXPECT_EQ(driver.DragThumb(0.0).topRow, 0u);
    // The keyboard agrees with the thumb.
    EXPECT_EQ(driver.Key(VK_END).topRow, rows - 1);
    EXPECT_EQ(driver.Key(VK_HOME).topRow, 0u);
    TallRows = nullptr;
}
