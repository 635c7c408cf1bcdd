/*
 * Renders the cells the list should show into a bitmap without copying the window's pixels. The
 * fixture is used outside the test runner, so its window lives just as long as the local object.
 */
#include "ReferencePicture.h"

#include "PhonebookWindow.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

class ReferenceWindow final : public PhonebookWindow
{
public:
    // No runner calls SetUp or TearDown here, so the constructor and destructor do their work.
    ReferenceWindow() { Rebuild(); }
    ~ReferenceWindow() override { TearDown(); }
    void TestBody() override {}
};

} // namespace

int WriteReferencePicture(const char *path, int presses)
{
    ReferenceWindow window;
    for (int i = 0; i < presses; ++i)
        Form1->Button1->Click();
    TreeWindowDriver &driver = window.Driver();
    driver.Settle();
    PhonebookWindow::Expectation expected = window.ExpectedCells(
        [](PVirtualNode, TColumnIndex column) { return PhonebookWindow::SampleText(nullptr, column); });

    // From the list's client coordinates to the rows area's.
    const RECT rows = driver.RowsArea();
    Picture picture(rows.right - rows.left, rows.bottom - rows.top, expected.background);
    // A cell at y 24 in an area starting at 24 moves to 0.
    for (ExpectedCell &cell : expected.cells)
        ::OffsetRect(&cell.box, -rows.left, -rows.top);
    DrawCells(picture, expected.cells);
    picture.Write(path);
    std::printf("reference: %zu cells of %d rows written to %s\n", expected.cells.size(), presses, path);
    return 0;
}
