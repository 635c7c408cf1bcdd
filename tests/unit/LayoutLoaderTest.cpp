// Applying a layout description to a form, with no window system: what a valid
// layout builds, and how each kind of mistake in one is reported and undone.
#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/FormClass.h"
#include "forms/Panel.h"
#include "tree/Tree.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

class TTestForm : public TForm
{
public:
    TPanel *Panel = nullptr;
    TButton *Button = nullptr;
    TVirtualStringTree *Tree = nullptr;

    std::vector<TObject *> clickSenders;
    TBaseVirtualTree *textSender = nullptr;

    TTestForm(TComponent *Owner, std::string_view layout) : TForm(Owner)
    {
        LoadLayout(Class(), layout, "TTESTFORM");
    }
    void LoadAnother(std::string_view layout) { LoadLayout(Class(), layout, "TTESTFORM"); }

    void ButtonClick(TObject *Sender) { clickSenders.push_back(Sender); }
    void TreeGetText(TBaseVirtualTree *Sender, PVirtualNode, TColumnIndex Column, TVSTTextType,
                     WideString &CellText)
    {
        textSender = Sender;
        // Builds the digit from the column number, so column 2 gives "cell 2"; this works for
        // columns 0 to 9 only.
        CellText = WideString(u"cell " + std::u16string(1, static_cast<char16_t>(u'0' + Column)));
    }

    // One table serves all instances. It is built on the first call and holds member pointers, not
    // addresses inside a form, so they have to be combined with the form being loaded. The names
    // given here are the ones that "object", "OnClick" and "OnGetText" in a layout refer to.
    static const TFormClass &Class()
    {
        static const TFormClass formClass = TFormClass("TTestForm")
                                                .Field("Panel", &TTestForm::Panel)
                                                .Field("Button", &TTestForm::Button)
                                                .Field("Tree", &TTestForm::Tree)
                                                .Method("ButtonClick", &TTestForm::ButtonClick)
                                                .Method("TreeGetText", &TTestForm::TreeGetText);
        return formClass;
    }
};

// "Spare" has no field: it is built and owned all the same.
constexpr std::string_view kValidLayout = R"({
  "object": "TestForm",
  "class": "TTestForm",
  "children": [
    { "object": "Panel", "class": "TPanel", "Align": "alTop",
      "children": [
        { "object": "Button", "class": "TButton", "OnClick": "ButtonClick" }
      ] },
    { "object": "Spare", "class": "TPanel", "Align": "alBottom" },
    { "object": "Tree", "class": "TVirtualStringTree", "Align": "alClient",
      "OnGetText": "TreeGetText" }
  ],
  "Caption": "Test"
})";

// Fails on the last property, after every control is built and bound.
constexpr std::string_view kLateFailure = R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Panel", "class": "TPanel", "children": [
      { "object": "Button", "class": "TButton", "OnClick": "ButtonClick" } ] },
    { "object": "Tree", "class": "TVirtualStringTree", "OnGetText": "TreeGetText",
      "Header": { "Columns": [ { "Text": "A" } ] }, "Indent": -1 }
  ]
})";

// Forms that Application->CreateForm can make: it passes only the owner.
class TValidForm : public TTestForm
{
public:
    explicit TValidForm(TComponent *Owner) : TTestForm(Owner, kValidLayout) {}
};

class TLateFailingForm : public TTestForm
{
public:
    explicit TLateFailingForm(TComponent *Owner) : TTestForm(Owner, kLateFailure) {}
};

class TNoLayoutForm : public TForm
{
public:
    explicit TNoLayoutForm(TComponent *Owner) : TForm(Owner)
    {
        // LoadLayout gets no text here, so it has to look for a layout by this class name, and
        // there is none.
        static const TFormClass formClass("TNoSuchForm");
        LoadLayout(formClass);
    }
};

class LayoutLoader : public ::testing::Test
{
protected:
    TApplication application;
};

TEST_F(LayoutLoader, BuildsControlsInOrderWithParentsFieldsAndHandlers)
{
    TTestForm form(&application, kValidLayout);
    TTestForm other(&application, kValidLayout);

    EXPECT_EQ(form.Name(), "TestForm");
    EXPECT_EQ(form.Caption().view(), "Test");
    ASSERT_NE(form.Panel, nullptr);
    ASSERT_NE(form.Button, nullptr);
    ASSERT_NE(form.Tree, nullptr);
    auto *spare = dynamic_cast<TPanel *>(form.FindComponent("Spare"));
    ASSERT_NE(spare, nullptr);
    EXPECT_NE(spare, form.Panel);

    // Created depth first, each child right after its parent, all owned by the form.
    const std::vector<std::string> created = {"Panel", "Button", "Spare", "Tree"};
    ASSERT_EQ(form.ComponentCount(), static_cast<int>(created.size()));
    for (int i = 0; i < form.ComponentCount(); ++i)
        EXPECT_EQ(form.Components(i)->Name(), created[static_cast<std::size_t>(i)]) << "component " << i;

    ASSERT_EQ(form.ControlCount(), 3);
    EXPECT_EQ(form.Controls(0), form.Panel);
    EXPECT_EQ(form.Controls(1), spare);
    EXPECT_EQ(form.Controls(2), form.Tree);
    ASSERT_EQ(form.Panel->ControlCount(), 1);
    EXPECT_EQ(form.Panel->Controls(0), form.Button);
    EXPECT_EQ(form.Button->Parent(), form.Panel);
    EXPECT_EQ(form.Tree->Parent(), &form);
    EXPECT_EQ(spare->ControlCount(), 0);
    // On the form's 320 x 240: the top strip, the bottom strip, and the rest between them.
    EXPECT_EQ(form.Panel->BoundsRect(), (TRect{0, 0, 320, 41}));
    EXPECT_EQ(spare->BoundsRect(), (TRect{0, 199, 320, 41}));
    EXPECT_EQ(form.Tree->BoundsRect(), (TRect{0, 41, 320, 158}));

    // Handlers are bound to the form that was loaded, not to another instance.
    form.Button->Click();
    ASSERT_EQ(form.clickSenders.size(), 1u);
    EXPECT_EQ(form.clickSenders[0], form.Button);
    EXPECT_TRUE(other.clickSenders.empty());

    PVirtualNode node = form.Tree->AddChild(nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(form.Tree->GetText(node, 2).str(), u"cell 2");
    EXPECT_EQ(form.textSender, form.Tree);
    EXPECT_EQ(other.textSender, nullptr);
}

// Controls a layout gives neither bounds nor an alignment keep the size their class gives a new one.
TEST_F(LayoutLoader, ControlsWithoutBoundsHaveTheirClassesSize)
{
    TTestForm form(&application, R"({ "object": "TestForm", "class": "TTestForm", "children": [
        { "object": "Panel", "class": "TPanel", "children": [ { "object": "Button", "class": "TButton" } ] },
        { "object": "Tree", "class": "TVirtualStringTree" } ] })");
    EXPECT_EQ(form.Panel->BoundsRect(), (TRect{0, 0, 185, 41}));
    EXPECT_EQ(form.Button->BoundsRect(), (TRect{0, 0, 75, 25}));
    EXPECT_EQ(form.Tree->BoundsRect(), (TRect{0, 0, 200, 100}));
}

// A control may stand partly outside its parent, to the left or above; its size may not be negative.
TEST_F(LayoutLoader, APositionMayBeNegative)
{
    TTestForm form(&application, R"({ "object": "TestForm", "class": "TTestForm", "children": [
        { "object": "Panel", "class": "TPanel", "children": [
          { "object": "Button", "class": "TButton", "Left": -10, "Top": -20, "Width": 30, "Height": 40 } ] },
        { "object": "Tree", "class": "TVirtualStringTree", "Top": -1 } ] })");
    EXPECT_EQ(form.Button->BoundsRect(), (TRect{-10, -20, 30, 40}));
    EXPECT_EQ(form.Tree->BoundsRect(), (TRect{0, -1, 200, 100}));
}

// Sideways strips: the left one at the left edge, the right one at the right edge, the rest between.
TEST_F(LayoutLoader, LeftAndRightStripsTakeTheirEdges)
{
    TTestForm form(&application, R"({ "object": "TestForm", "class": "TTestForm", "children": [
        { "object": "Panel", "class": "TPanel", "Align": "alLeft", "Width": 50,
          "children": [ { "object": "Button", "class": "TButton" } ] },
        { "object": "Right", "class": "TPanel", "Align": "alRight", "Width": 60 },
        { "object": "Tree", "class": "TVirtualStringTree", "Align": "alClient" } ] })");
    const auto *right = dynamic_cast<const TControl *>(form.FindComponent("Right"));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(form.Panel->BoundsRect(), (TRect{0, 0, 50, 240}));
    EXPECT_EQ(right->BoundsRect(), (TRect{260, 0, 60, 240}));
    EXPECT_EQ(form.Tree->BoundsRect(), (TRect{50, 0, 210, 240}));
}

// Strips take their height or width as the layout gives it after their alignment; a second layout that
// only resizes the form lays the same controls out again over the new size, inside the panel's bevel.
TEST_F(LayoutLoader, StripsFollowTheSizeTheyAreGivenAndTheFormsNextSize)
{
    TTestForm form(&application, R"({ "object": "TestForm", "class": "TTestForm", "children": [
        { "object": "Panel", "class": "TPanel", "Align": "alTop", "Height": 30,
          "children": [ { "object": "Button", "class": "TButton", "Align": "alRight", "Width": 20 } ] },
        { "object": "Tree", "class": "TVirtualStringTree", "Align": "alClient" } ] })");
    EXPECT_EQ(form.Panel->BoundsRect(), (TRect{0, 0, 320, 30}));
    EXPECT_EQ(form.Button->BoundsRect(), (TRect{299, 1, 20, 28}));
    EXPECT_EQ(form.Tree->BoundsRect(), (TRect{0, 30, 320, 210}));

    form.LoadAnother(
        R"({ "object": "TestForm", "class": "TTestForm", "ClientWidth": 400, "ClientHeight": 100 })");
    EXPECT_EQ(form.Panel->BoundsRect(), (TRect{0, 0, 400, 30}));
    EXPECT_EQ(form.Button->BoundsRect(), (TRect{379, 1, 20, 28}));
    EXPECT_EQ(form.Tree->BoundsRect(), (TRect{0, 30, 400, 70}));
}

// A font the form declares before its controls reaches each of them as it is placed, and through them
// their own controls.
TEST_F(LayoutLoader, AFormsDeclaredFontReachesTheControlsPlacedOnIt)
{
    TTestForm form(&application, R"({ "object": "TestForm", "class": "TTestForm",
        "Font": { "Name": "Declared", "Height": -13 },
        "children": [
        { "object": "Panel", "class": "TPanel", "children": [ { "object": "Button", "class": "TButton" } ] },
        { "object": "Tree", "class": "TVirtualStringTree" } ] })");
    TFont declared;
    declared.Name = "Declared";
    declared.Height = -13;
    EXPECT_EQ(form.Font(), declared);
    EXPECT_EQ(form.Panel->Font(), declared);
    EXPECT_EQ(form.Button->Font(), declared);
    EXPECT_EQ(form.Tree->Font(), declared);
}

// Of a control's "Font" and "ParentFont", the later one wins: following the parent again takes its font.
TEST_F(LayoutLoader, TheLaterOfFontAndParentFontWins)
{
    const struct
    {
        const char *tree;
        const char *font;
    } cases[] = {
        {R"("Font": { "Name": "Own" }, "ParentFont": true)", "Declared"},
        {R"("ParentFont": true, "Font": { "Name": "Own" })", "Own"},
        {R"("Font": { "Name": "Own" }, "ParentFont": false)", "Own"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tree);
        TTestForm form(&application, std::string(R"({ "object": "TestForm", "class": "TTestForm",
            "Font": { "Name": "Declared" },
            "children": [
            { "object": "Panel", "class": "TPanel", "children": [ { "object": "Button", "class": "TButton" } ] },
            { "object": "Tree", "class": "TVirtualStringTree", )") +
                                         c.tree + "} ] }");
        EXPECT_EQ(form.Tree->Font().Name, c.font);
    }
}

// A font set once the controls exist reaches, through every level, the
// controls that follow their parent's font, and only those.
TEST_F(LayoutLoader, ALaterFontReachesTheControlsThatFollowTheirParent)
{
    TTestForm form(&application, kValidLayout);
    TFont own;
    own.Name = "Own";
    // The tree gets its own font before the form's font changes, since having one is what stops it
    // from following its parent.
    form.Tree->SetFont(own);
    TFont later;
    later.Name = "Later";
    later.Height = -20;
    form.SetFont(later);
    // Panel is one level below the form and Button two, so the change has to pass through Panel to
    // reach Button.
    EXPECT_EQ(form.Panel->Font(), later);
    EXPECT_EQ(form.Button->Font(), later);
    EXPECT_EQ(form.Tree->Font(), own);
}

// More strips as large as a control may be than an int can add up: the
// aligned area saturates rather than overflowing, and each strip still starts
// where the one before it ends.
TEST_F(LayoutLoader, StripsBeyondTheRangeOfAnIntStillStack)
{
    constexpr int kSize = INT_MAX / 4; // the largest Width or Height a layout may give
    // INT_MAX / 4 is 536870911. Five strips add up to 2684354555, which is past INT_MAX, while the
    // last one starts at 4 * 536870911 = 2147483644, which still fits, so i * kSize below does not
    // overflow.
    constexpr int kStrips = 5;
    const std::string size = std::to_string(kSize);
    // The form's fields, unaligned, then the strips.
    std::string layout = R"({ "object": "TestForm", "class": "TTestForm", "children": [
        { "object": "Panel", "class": "TPanel", "children": [ { "object": "Button", "class": "TButton" } ] },
        { "object": "Tree", "class": "TVirtualStringTree" })";
    for (int i = 0; i < kStrips; ++i) {
        const std::string n = std::to_string(i);
        // The text so far ends with the Tree object or with a Left strip, neither followed by a
        // comma. Putting the comma in front of each round keeps the array from ending in one,
        // which the parser would refuse.
        layout += ",\n";
        layout +=
            R"({ "object": "Top)" + n + R"(", "class": "TPanel", "Align": "alTop", "Height": )" + size + "},";
        layout +=
            R"({ "object": "Left)" + n + R"(", "class": "TPanel", "Align": "alLeft", "Width": )" + size + "}";
    }
    layout += "] }";
    TTestForm form(&application, layout);

    // The total is held at INT_MAX in both directions instead of wrapping to a negative size.
    EXPECT_EQ(form.ClientRect().Width, INT_MAX);
    EXPECT_EQ(form.ClientRect().Height, INT_MAX);
    for (int i = 0; i < kStrips; ++i) {
        const auto *top = dynamic_cast<const TControl *>(form.FindComponent("Top" + std::to_string(i)));
        const auto *left = dynamic_cast<const TControl *>(form.FindComponent("Left" + std::to_string(i)));
        ASSERT_NE(top, nullptr);
        ASSERT_NE(left, nullptr);
        // An offset counts only the earlier strips of the same kind, though top and left strips
        // alternate in the layout: strip 2 starts at 2 * 536870911 = 1073741822, down for a top
        // strip and across for a left one.
        EXPECT_EQ(top->Top(), i * kSize) << "strip " << i;
        EXPECT_EQ(left->Left(), i * kSize) << "strip " << i;
    }
}

// One faulty layout together with the place and wording of the error it must raise.
struct FailureCase
{
    // Also serves as the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::string_view layout;
    // Counted from 1 within the layout text; the opening brace stands on the first line of the raw
    // string.
    int line;
    // Only a part of the message, so that a case does not have to fix the whole wording.
    std::string_view fragment;
};

// googletest finds this function by argument-dependent lookup and then prints the name for a
// parameter instead of its raw bytes.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

const FailureCase failureCases[] = {
    {"SyntaxError", R"({
  "object": "TestForm",
  "class": "TTestForm"
  "children": []
})",
     4, "syntax error"},
    {"UnknownControlClass", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Label",
      "class": "TLabel" }
  ]
})",
     5, "unknown control class TLabel"},
    {"UnknownProperty", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Button", "class": "TButton",
      "Colour": "clRed" }
  ]
})",
     5, "property Colour: unknown property of Button"},
    {"UnknownNestedProperty", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Tree", "class": "TVirtualStringTree",
      "Header": {
        "Font": { "Name": "Sans",
          "Heigth": -11 } } }
  ]
})",
     7, "property Header.Font.Heigth: unknown property"},
    {"FormWithoutAName", R"({
  "class": "TTestForm",
  "children": [
    { "object": "Panel", "class": "TPanel", "children": [
      { "object": "Button", "class": "TButton" } ] },
    { "object": "Tree", "class": "TVirtualStringTree" }
  ]
})",
     1, "the form has no \"object\" name"},
    {"UnknownPropertyOfTheForm", R"({
  "object": "TestForm", "class": "TTestForm",
  "Colour": "clRed"
})",
     3, "property Colour: unknown property of TTestForm"},
    {"WrongTypeOnTheForm", R"({
  "object": "TestForm", "class": "TTestForm",
  "ClientWidth": "wide"
})",
     3, "property ClientWidth: expected integer, found string"},
    {"WrongTypeForAYesOrNo", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Button", "class": "TButton",
      "TabStop": "no" }
  ]
})",
     5, "property TabStop: expected boolean, found string"},
    {"IntegerOutOfRange", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Tree", "class": "TVirtualStringTree",
      "Header": { "Height": 1001 } }
  ]
})",
     5, "property Header.Height: 1001 is outside 0..1000"},
    {"UnknownEnumName", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Panel", "class": "TPanel",
      "Align": "alMiddle" }
  ]
})",
     5, "property Align: unknown value 'alMiddle'"},
    {"UnknownSetMemberOnItsOwnLine", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Tree", "class": "TVirtualStringTree",
      "TreeOptions": { "PaintOptions": [
        "toShowRoot",
        "toShowNothing" ] } }
  ]
})",
     7, "property TreeOptions.PaintOptions: unknown value 'toShowNothing'"},
    {"UnknownHandler", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Button", "class": "TButton",
      "OnClick": "ButtonPressed" }
  ]
})",
     5, "property OnClick: the handler ButtonPressed does not exist in TTestForm"},
    {"HandlerOfAnotherSignature", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Button", "class": "TButton",
      "OnClick": "TreeGetText" }
  ]
})",
     5, "property OnClick: the handler TreeGetText does not fit the event OnClick"},
    {"FieldOfAnotherClass", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "class": "TButton",
      "object": "Panel" }
  ]
})",
     5, "the field Panel of TTestForm holds a TPanel, not a TButton"},
    {"DuplicateNameAcrossLevels", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Panel", "class": "TPanel", "children": [
      { "object": "Button", "class": "TButton" } ] },
    { "class": "TButton",
      "object": "Button" }
  ]
})",
     7, "a second control named Button"},
    {"FieldWithoutAControl", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Panel", "class": "TPanel", "children": [
      { "object": "Button", "class": "TButton" } ] }
  ]
})",
     1, "the layout has no control for the field Tree of TTestForm"},
    {"LayoutOfAnotherClass", R"({
  "object": "Form1",
  "class": "TForm1"
})",
     3, "the layout is for TForm1, not for TTestForm"},
    {"ChildWithoutClass", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Panel", "class": "TPanel" },
    {
      "object": "Button" }
  ]
})",
     5, "a child has no \"class\""},
    {"ColumnPositionsWithAGap", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Tree", "class": "TVirtualStringTree",
      "Header": {
        "Columns": [
          { "Position": 0 }, { "Position": 2 } ] } }
  ]
})",
     6, "property Header.Columns: the column positions are not 0..1"},
    {"ColumnPositionsRepeated", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Tree", "class": "TVirtualStringTree",
      "Header": { "Columns": [ { "Position": 1 },
                               { "Position": 1 } ] } }
  ]
})",
     5, "property Header.Columns: the column positions are not 0..1"},
    {"NegativeHeight", R"({
  "object": "TestForm", "class": "TTestForm",
  "children": [
    { "object": "Tree", "class": "TVirtualStringTree",
      "Top": -1, "Height": -1 }
  ]
})",
     5, "property Height: -1 is outside 0.."},
};

// A parameterized test needs a fixture derived from TestWithParam, hence a second one beside
// LayoutLoader. Each case gets an application of its own, so the final component count of 0 speaks
// for that case alone.
class LayoutLoaderFailure : public ::testing::TestWithParam<FailureCase>
{
protected:
    TApplication application;
};

TEST_P(LayoutLoaderFailure, IsAReadErrorNamingSourceLineAndProperty)
{
    const FailureCase &c = GetParam();
    std::string message;
    try {
        TTestForm form(&application, c.layout);
        FAIL() << "the layout was accepted";
    } catch (const EReadError &e) {
        // Copied out so that the checks can run after the catch block; by then unwinding has
        // destroyed what the constructor had built.
        message = e.Message();
    }
    // "TTESTFORM, line 5: ..." or, from the parser, "TTESTFORM, line 5, column 3: ...".
    const std::string where = "TTESTFORM, line " + std::to_string(c.line);
    EXPECT_TRUE(message.starts_with(where) && message.size() > where.size() &&
                (message[where.size()] == ':' || message[where.size()] == ','))
        << message;
    EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    // The half-built form is gone with everything it owned.
    EXPECT_EQ(application.ComponentCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(LayoutLoader, LayoutLoaderFailure, ::testing::ValuesIn(failureCases),
                         [](const ::testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

// CreateForm gives the error back, clears the reference and leaves the
// application as it was, so the next form still becomes the main form.
template <class Form, class Error> std::string CreateFormFails(TApplication &application)
{
    Form *form = nullptr;
    std::string message;
    try {
        application.CreateForm(form);
        // ADD_FAILURE and not FAIL: FAIL returns without a value, which does not compile in a
        // function that returns a string.
        ADD_FAILURE() << "the form was created";
    } catch (const Error &e) {
        // Only the expected Error type is caught. An unrelated exception leaves the function and
        // fails the test.
        message = e.Message();
    }
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(application.ComponentCount(), 0);
    EXPECT_EQ(application.MainForm(), nullptr);

    TValidForm *valid = nullptr;
    application.CreateForm(valid);
    EXPECT_EQ(application.MainForm(), valid);
    return message;
}

TEST_F(LayoutLoader, AFailureInCreateFormUndoesTheFormAndClearsTheReference)
{
    const std::string message = CreateFormFails<TLateFailingForm, EReadError>(application);
    EXPECT_TRUE(message.starts_with("TTESTFORM, line 7: property Indent: -1 is outside 0..")) << message;
}

TEST_F(LayoutLoader, AFormClassWithoutALayoutResourceIsResNotFound)
{
    const std::string message = CreateFormFails<TNoLayoutForm, EResNotFound>(application);
    // The message gives the name in capitals: the class TNoSuchForm appears as TNOSUCHFORM.
    EXPECT_NE(message.find("TNOSUCHFORM"), std::string::npos) << message;
}

} // namespace
