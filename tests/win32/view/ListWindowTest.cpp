// The phone book's list window under the system's own messages: what the keys,
// the mouse, the wheel and the scroll bar do to focus, selection and the view,
// what each paint asks for, and what it draws.
#include "PhonebookWindow.h"

using namespace testing_support;

namespace {

std::string Lines(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &line : lines)
        all += "\n  " + line;
    return all;
}

#define EXPECT_DRAWN(problems)                                                                               \
    do {                                                                                                     \
        const auto drawn = (problems);                                                                       \
        EXPECT_TRUE(drawn.empty()) << Lines(drawn);                                                          \
    } while (false)

} // namespace

class ListWindow : public PhonebookWindow
{
};

TEST_F(ListWindow, EveryVisibleCellShowsItsColumnsText)
{
    Press(3);
    const TreeWindowOutcome painted = driver->Settle();
    // One request per cell the paint drew, nothing twice and nothing else.
    EXPECT_EQ(painted.repaintedRows, (std::set<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(painted.textRequests, 9u);
    EXPECT_DRAWN(DrawnCellProblems(SampleText, "three-rows"));
}
