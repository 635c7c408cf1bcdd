#include "ReferencePicture.h"

#include "PhonebookWindow.h"
#include "win32/Win32HeaderControl.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

constexpr COLORREF notJudged = RGB(255, 0, 255);

class ReferenceWindow final : public PhonebookWindow
{
public:
    ReferenceWindow() { Rebuild(); }
    ~ReferenceWindow() override { TearDown(); }
    void TestBody() override {}
};

std::vector<int> ParseOrder(const char *order)
{
    std::vector<int> columns;
    std::stringstream in(order ? order : "");
    for (std::string item; std::getline(in, item, ',');)
        columns.push_back(std::stoi(item));
    return columns;
}

} // namespace

int WriteReferencePicture(const char *path, int presses, const char *order)
{
    ReferenceWindow window;
    for (int i = 0; i < presses; ++i)
        Form1->Button1->Click();
    TreeWindowDriver &driver = window.Driver();
    std::vector<int> columns = ParseOrder(order);
    if (!columns.empty()) {
        // As a drop of a dragged header leaves it.
        ::SendMessageW(driver.Header(), HDM_SETORDERARRAY, columns.size(),
                       reinterpret_cast<LPARAM>(columns.data()));
        ::SendMessageW(driver.Window(), platform::win32::HeaderOrderChangedMessage, 0, 0);
    }
    driver.Settle();
    PhonebookWindow::Expectation expected = window.ExpectedCells(
        [](PVirtualNode, TColumnIndex column) { return PhonebookWindow::SampleText(nullptr, column); });

    // From the list's client area to the window's.
    const HWND form = WindowOf(*Form1);
    POINT origin{0, 0};
    ::MapWindowPoints(driver.Window(), form, &origin, 1);
    RECT client;
    ::GetClientRect(form, &client);
    Picture picture(client.right, client.bottom, notJudged);
    for (ExpectedCell &cell : expected.cells)
        ::OffsetRect(&cell.box, origin.x, origin.y);
    if (expected.blank) {
        ExpectedCell blank{"below the last row", *expected.blank, L"", nullptr, 0, expected.background};
        ::OffsetRect(&blank.box, origin.x, origin.y);
        expected.cells.push_back(blank);
    }
    DrawCells(picture, expected.cells);
    picture.Write(path);
    std::printf("reference: %zu cells of %d rows written to %s\n", expected.cells.size(), presses, path);
    return 0;
}
