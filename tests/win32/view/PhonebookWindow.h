#pragma once

// The program's own window, built in this process from its layout as the
// program builds it, with a driver on its list.
#include "CellPicture.h"
#include "TreeWindowDriver.h"
#include "phonebook/phonebook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// The lines of a list of problems, for a failure message.
std::string Lines(const std::vector<std::string> &lines);

class PhonebookWindow : public testing::Test
{
public:
    // A fresh window; `prepare` sees its tree before the driver does.
    void Rebuild(const std::function<void(TVirtualStringTree &)> &prepare = {});
    // Resizes the window until the list's rows area is `width` × `height`.
    void FitRowsArea(int width, int height);
    TreeWindowDriver &Driver() { return *driver; }
    // The phone book's sample entry in every cell.
    static std::wstring SampleText(PVirtualNode, TColumnIndex column);
    TVirtualStringTree &Tree() { return *tree; }

    // What the rows area should show: each fully visible cell, and where
    // nothing is below the last row, that area blank in `background`.
    struct Expectation
    {
        std::vector<ExpectedCell> cells;
        std::optional<RECT> blank;
        COLORREF background = 0;
    };
    // Cells in the list's client coordinates; see DrawnCellProblems.
    Expectation ExpectedCells(const std::function<std::wstring(PVirtualNode, TColumnIndex)> &text);
    // What each fully visible cell should show: `text(node, column)` in the
    // list's font, indented by its level in the main column, highlighted when
    // selected; compared pixel for pixel with the window. One line per cell
    // that differs, and one if the rows' area below the last row is not blank.
    std::vector<std::string>
    DrawnCellProblems(const std::function<std::wstring(PVirtualNode, TColumnIndex)> &text,
                      const std::string &keepAs = {});

protected:
    void SetUp() override { Rebuild(); }
    void TearDown() override;

    // Presses "노드 추가" `times` times, as its click handler sees it.
    void Press(int times = 1);
    // Rows that fit the view whole.
    int RowsPerPage() const;

    std::unique_ptr<TApplication> application;
    TVirtualStringTree *tree = nullptr;
    std::optional<TreeWindowDriver> driver;
};

} // namespace testing_support
