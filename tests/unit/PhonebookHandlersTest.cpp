// The phone book's own logic, with no window system: the form is built from
// its real layout and its handlers run as the tree and the button call them.
#include "phonebook/phonebook.h"
#include "text/AnsiCodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hands back a std::u16string, so that the checks compare plain UTF-16 values. The column goes to
// the tree unchecked, which lets a test ask for one that does not exist.
std::u16string CellText(TVirtualStringTree &tree, PVirtualNode node, TColumnIndex column,
                        TVSTTextType type = ttNormal)
{
    return tree.GetText(node, column, type).str();
}

class PhonebookHandlers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application->CreateForm(Form1);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use Form1
        // and the tree without checking them again.
        ASSERT_NE(Form1, nullptr);
        tree = Form1->VirtualStringTree1;
        ASSERT_NE(tree, nullptr);
        // Count the size requests without changing the answer.
        auto original = tree->OnGetNodeDataSize;
        // The form's own handler is captured by value, since this assignment replaces it in the
        // tree. It is still called, or the form's record size would not reach the tree.
        tree->OnGetNodeDataSize = [this, original](TBaseVirtualTree *sender, int &size) {
            ++sizeRequests;
            original(sender, size);
        };
    }

    // Each click adds one top-level row unless the tree is read-only, so `Press(5)` on a fresh
    // form gives rows 0 to 4.
    void Press(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Form1->Button1->Click();
    }

    // gtest makes a new fixture for each test, so the application exists before SetUp asks it for
    // the form, and the request count starts again at 0.
    TApplication application;
    TVirtualStringTree *tree = nullptr;
    int sizeRequests = 0;
};

TEST_F(PhonebookHandlers, RecordSizeIsAskedOnceOnTheFirstNode)
{
    // -1 stands for a size not asked for yet; the first node makes the tree ask.
    EXPECT_EQ(tree->NodeDataSize(), -1);
    EXPECT_EQ(tree->RootNodeCount(), 0u);
    Press();
    EXPECT_EQ(sizeRequests, 1);
    EXPECT_EQ(tree->NodeDataSize(), static_cast<int>(sizeof(TPhonebookEntry)));
    Press(49);
    // 1 + 49 presses make 50 rows, yet the count is still 1: the tree keeps the first answer.
    EXPECT_EQ(sizeRequests, 1);
    EXPECT_EQ(tree->RootNodeCount(), 50u);
}

TEST_F(PhonebookHandlers, EveryPressAppendsTheSampleEntryInPressOrder)
{
    Press(5);
    ASSERT_EQ(tree->RootNodeCount(), 5u);
    for (unsigned row = 0; row < 5; ++row) {
        PVirtualNode node = tree->GetChild(nullptr, row);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Index, row);
        EXPECT_EQ(tree->ChildCount(node), 0u);
        EXPECT_EQ(CellText(*tree, node, 0), u"퀴마토");
        EXPECT_EQ(CellText(*tree, node, 1), u"02-1234-5678");
        EXPECT_EQ(CellText(*tree, node, 2), u"남자");
        // Static text requests get the same answer.
        EXPECT_EQ(CellText(*tree, node, 2, ttStatic), u"남자");
    }
    // Rows are distinct nodes, each with its own record.
    EXPECT_NE(tree->GetChild(nullptr, 0), tree->GetChild(nullptr, 1));
}

TEST_F(PhonebookHandlers, TheRecordHoldsCodePage949BytesSharedBetweenRows)
{
    Press(2);
    const auto *first = tree->GetNodeData<TPhonebookEntry>(tree->GetChild(nullptr, 0));
    const auto *second = tree->GetNodeData<TPhonebookEntry>(tree->GetChild(nullptr, 1));
    // Two bytes for each of the three syllables: the record keeps the code page's bytes, and
    // UTF-16 appears when a cell is read.
    EXPECT_EQ(first->Name.view(), "\xC4\xFB\xB8\xB6\xC5\xE4");
    EXPECT_EQ(first->Gender.view(), "\xB3\xB2\xC0\xDA");
    EXPECT_EQ(first->Phone.view(), "02-1234-5678");
    EXPECT_EQ(second->Name.c_str(), first->Name.c_str()); // one buffer, shared
}

TEST_F(PhonebookHandlers, CellsOutsideTheColumnsKeepTheDefaultText)
{
    Press();
    PVirtualNode node = tree->GetChild(nullptr, 0);
    // The columns run from 0 to 2, so 3 is the first index past them.
    for (TColumnIndex column : {NoColumn, 3, 100})
        EXPECT_EQ(CellText(*tree, node, column), u"Node") << "column " << column;
    // A null node is left alone too.
    WideString text(u"preset");
    // The handler is called directly, with a text that is neither empty nor the default, so that
    // any write to it would show.
    Form1->VirtualStringTree1GetText(tree, nullptr, 0, ttNormal, text);
    EXPECT_EQ(text.str(), u"preset");
}

TEST_F(PhonebookHandlers, AnEmptyFieldGivesAnEmptyTextNotTheDefault)
{
    PVirtualNode node = tree->AddChild(nullptr); // a row the button did not fill
    for (TColumnIndex column : {0, 1, 2})
        EXPECT_EQ(CellText(*tree, node, column), u"") << "column " << column;
    tree->GetNodeData<TPhonebookEntry>(node)->Phone = "1";
    EXPECT_EQ(CellText(*tree, node, 1), u"1");
    EXPECT_EQ(CellText(*tree, node, 0), u"");
}

TEST_F(PhonebookHandlers, AReadOnlyTreeIgnoresThePress)
{
    tree->TreeOptions().MiscOptions.Include(toReadOnly);
    Press(3);
    EXPECT_EQ(tree->RootNodeCount(), 0u);
    // The count must then be 1. A count of 4 would mean the three earlier presses had been held
    // back rather than dropped.
    tree->TreeOptions().MiscOptions.Exclude(toReadOnly);
    Press();
    EXPECT_EQ(tree->RootNodeCount(), 1u);
}

TEST_F(PhonebookHandlers, AnotherCodePageReadsTheStoredBytesItsOwnWay)
{
    Press();
    PVirtualNode node = tree->GetChild(nullptr, 0);
    // Text is converted when a cell is read, not when the record is filled, so a switch after the
    // press changes what the same bytes say. The default goes back before the checks, and the last
    // of them reads Korean again.
    AnsiCodePage::Set(1252);
    const std::u16string name = CellText(*tree, node, 0);
    const std::u16string phone = CellText(*tree, node, 1);
    const std::u16string gender = CellText(*tree, node, 2);
    AnsiCodePage::Set(AnsiCodePage::Default);
    // In 1252 each byte is a character of its own, so three syllables come out as six letters and
    // signs: 0xC4 gives U+00C4, and so on.
    EXPECT_EQ(name, u"\u00C4\u00FB\u00B8\u00B6\u00C5\u00E4");
    EXPECT_EQ(gender, u"\u00B3\u00B2\u00C0\u00DA");
    // The number is plain ASCII, which both code pages read alike.
    EXPECT_EQ(phone, u"02-1234-5678");
    EXPECT_EQ(CellText(*tree, node, 0), u"퀴마토");
}

// Made, the window waits to be shown, as the application's run shows its main form.
TEST_F(PhonebookHandlers, TheWindowIsHiddenUntilShown)
{
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(Form1->Showing());
    // The tree's own flag is on even while its form is hidden, so `Visible` alone does not tell
    // whether a control is on screen.
    EXPECT_TRUE(tree->Visible());
    Form1->Show();
    EXPECT_TRUE(Form1->Showing());
    Form1->Hide();
    EXPECT_FALSE(Form1->Showing());
}

TEST_F(PhonebookHandlers, TheLayoutBuildsTheWindowItDeclares)
{
    EXPECT_EQ(Form1->Name(), "Form1");
    EXPECT_EQ(Form1->Caption().view(), "Form1");
    EXPECT_EQ(Form1->BoundsRect(), (TRect{515, 137, 862, 606}));
    EXPECT_EQ(Form1->Color(), clBtnFace);
    EXPECT_EQ(Form1->Font(), (TFont{"MS Sans Serif", -11, {}, clWindowText, DEFAULT_CHARSET}));

    ASSERT_NE(Form1->Panel1, nullptr);
    ASSERT_NE(Form1->Button1, nullptr);
    EXPECT_EQ(tree->Parent(), Form1);
    EXPECT_EQ(Form1->Panel1->Parent(), Form1);
    EXPECT_EQ(Form1->Button1->Parent(), Form1->Panel1);
    // The rectangles read left, top, width, height: the panel takes the upper 41 pixels and the
    // tree the 565 below, together the form's 606.
    EXPECT_EQ(tree->BoundsRect(), (TRect{0, 41, 862, 565}));
    EXPECT_EQ(Form1->Panel1->BoundsRect(), (TRect{0, 0, 862, 41}));
    EXPECT_EQ(Form1->Button1->BoundsRect(), (TRect{32, 8, 97, 25}));
    EXPECT_EQ(WideString(Form1->Button1->Caption()).str(), u"노드 추가");
    EXPECT_TRUE(Form1->Panel1->Caption().IsEmpty());

    const TVTHeader &header = tree->Header();
    EXPECT_EQ(header.Options, (TVTHeaderOptions{hoColumnResize, hoDrag, hoVisible}));
    EXPECT_EQ(header.AutoSizeIndex, 0);
    EXPECT_EQ(header.Height, 17);
    EXPECT_EQ(header.Font, Form1->Font());
    ASSERT_EQ(header.ColumnCount(), 3);
    const std::u16string captions[] = {u"이름", u"전화번호", u"성별"};
    const int widths[] = {200, 200, 70};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(header.Column(i).Text.str(), captions[i]);
        EXPECT_EQ(header.Column(i).Width, widths[i]);
        EXPECT_EQ(header.Column(i).Position, i);
        EXPECT_EQ(header.Column(i).MinWidth, 10);
        EXPECT_EQ(header.Column(i).MaxWidth, 10000);
    }
    EXPECT_EQ(tree->DefaultNodeHeight(), 18);
    EXPECT_EQ(tree->Indent(), 18);
    EXPECT_EQ(tree->DefaultText.str(), u"Node");
    EXPECT_TRUE(tree->TreeOptions().PaintOptions.Contains(toShowTreeLines));
    EXPECT_FALSE(tree->TreeOptions().AutoOptions.Contains(toAutoSort));

    // Tab goes from the tree to the button; the panel is never a stop.
    const auto tabs = Form1->TabOrderList();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0], tree);
    EXPECT_EQ(tabs[1], Form1->Button1);
}

} // namespace
