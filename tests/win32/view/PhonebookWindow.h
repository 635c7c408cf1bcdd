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

class PhonebookWindow : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Presses "노드 추가" `times` times, as its click handler sees it.
    void Press(int times = 1);
    // Rows that fit the view whole.
    int RowsPerPage() const;

    // What each fully visible cell should show: `text(row, column)` in the
    // list's font, indented by its level in the main column, highlighted when
    // selected; compared pixel for pixel with the window. One line per cell
    // that differs, and one if the rows' area below the last row is not blank.
    std::vector<std::string>
    DrawnCellProblems(const std::function<std::wstring(PVirtualNode, TColumnIndex)> &text,
                      const std::string &keepAs = {});
    // The phone book's sample entry in every cell.
    static std::wstring SampleText(PVirtualNode, TColumnIndex column);

    std::unique_ptr<TApplication> application;
    TVirtualStringTree *tree = nullptr;
    std::optional<TreeWindowDriver> driver;
};

} // namespace testing_support
