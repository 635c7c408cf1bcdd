// The tree's properties as a layout declares them: a column's and the option
// sets, each into its own field, anything else refused by name; and where a
// node's record is kept.
#include "forms/Form.h"
#include "forms/FormClass.h"
#include "tree/Tree.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Feeds small JSON layouts to a form that holds one tree and checks which field each property
// reached, or which error refused the layout. TreeLayout wraps properties in a whole form, Layout
// narrows that to one column under test, and Refusal turns a failed load into its message. The
// form's constructor does the loading, so a bad layout shows up as an exception from the
// declaration itself. The last test leaves properties aside and measures the distance from a node
// to its record.
class TColumnsForm : public TForm
{
public:
    // Set by the loader through the field registered in Class(), by matching the name "Tree"; it
    // stays null if no such object is bound.
    TVirtualStringTree *Tree = nullptr;

    TColumnsForm(TComponent *Owner, std::string_view layout) : TForm(Owner)
    {
        LoadLayout(Class(), layout, "TCOLUMNSFORM");
    }

    static const TFormClass &Class()
    {
        // A function-local static, so the table is built once, on first use, and every form shares
        // it.
        static const TFormClass formClass = TFormClass("TColumnsForm").Field("Tree", &TColumnsForm::Tree);
        return formClass;
    }
};

std::string TreeLayout(std::string_view properties)
{
    return R"({ "object": "ColumnsForm", "class": "TColumnsForm", "children": [
  { "object": "Tree", "class": "TVirtualStringTree", )" +
           std::string(properties) + R"( } ] })";
}

// A plain column at Position 1 is put in front, so the column under test has index 1 and should
// declare Position 0 to keep the positions distinct.
std::string Layout(std::string_view column)
{
    return TreeLayout(R"("Header": { "Columns": [ { "Position": 1 }, )" + std::string(column) + " ] }");
}

// The error a layout is refused with, or "" when it is accepted.
std::string Refusal(const std::string &layout)
{
    TApplication application;
    try {
        // The form lives only inside the try block and so is gone before the application that owns
        // it.
        const TColumnsForm form(&application, layout);
    } catch (const EReadError &e) {
        // Only a read error counts as a refusal; any other exception escapes and fails the test.
        return e.Message();
    }
    return {};
}

} // namespace

TEST(ColumnProperties, EachGoesIntoItsOwnField)
{
    TApplication application;
    const TColumnsForm form(&application, Layout(R"({ "Text": "B", "Width": 120, "Position": 0,
                                                     "MinWidth": 30, "MaxWidth": 400 })"));
    // Column takes the order of declaration, not the place on screen: the column under test was
    // declared second, though its Position is 0.
    const TVirtualTreeColumn &column = form.Tree->Header().Column(1);
    EXPECT_EQ(column.Text, WideString(u"B"));
    EXPECT_EQ(column.Width, 120);
    EXPECT_EQ(column.Position, 0);
    EXPECT_EQ(column.MinWidth, 30);
    EXPECT_EQ(column.MaxWidth, 400);
    const TVirtualTreeColumn &other = form.Tree->Header().Column(0);
    EXPECT_EQ(other.MinWidth, TVirtualTreeColumn::DefaultMinWidth);
    EXPECT_EQ(other.MaxWidth, TVirtualTreeColumn::DefaultMaxWidth);
}

TEST(ColumnProperties, AnUnknownOneIsRefusedWhateverItsValue)
{
    // One value is a number and the other a string, so the refusal must rest on the name and not
    // on the value's type.
    for (const std::string_view column :
         {R"({ "Position": 0, "Margin": 4 })", R"({ "Position": 0, "Tag": "x" })"}) {
        SCOPED_TRACE(column);
        EXPECT_NE(Refusal(Layout(column)).find("unknown property"), std::string::npos);
    }
}

TEST(TreeOptions, EachSetGoesIntoItsOwnField)
{
    TApplication application;
    // Each set gets a single, different member, so a set stored in a neighbour's field leaves at
    // least one comparison wrong.
    const TColumnsForm form(&application, TreeLayout(R"("TreeOptions": {
      "PaintOptions": ["toShowRoot"], "MiscOptions": ["toCheckSupport"], "AutoOptions": ["toAutoExpand"],
      "SelectionOptions": ["toExtendedFocus"], "StringOptions": ["toAutoAcceptEditChange"],
      "AnimationOptions": ["toAnimatedToggle"] })"));
    const TStringTreeOptions &options = form.Tree->TreeOptions();
    EXPECT_EQ(options.PaintOptions, EnumSet<TVTPaintOption>{toShowRoot});
    EXPECT_EQ(options.MiscOptions, EnumSet<TVTMiscOption>{toCheckSupport});
    EXPECT_EQ(options.AutoOptions, EnumSet<TVTAutoOption>{toAutoExpand});
    EXPECT_EQ(options.SelectionOptions, EnumSet<TVTSelectionOption>{toExtendedFocus});
    EXPECT_EQ(options.StringOptions, EnumSet<TVTStringOption>{toAutoAcceptEditChange});
    EXPECT_EQ(options.AnimationOptions, EnumSet<TVTAnimationOption>{toAnimatedToggle});
}

TEST(TreeOptions, AnUnknownSetIsRefused)
{
    // toShowRoot is a valid paint option, which leaves the set's own name as the only thing to
    // refuse.
    const std::string message = Refusal(TreeLayout(R"("TreeOptions": { "ColourOptions": ["toShowRoot"] })"));
    EXPECT_NE(message.find("unknown property"), std::string::npos) << message;
    EXPECT_NE(message.find("ColourOptions"), std::string::npos) << message;
}

// 10^7 rows are 10^7 records: not a byte of padding between a node and its record.
TEST(NodeRecord, FollowsItsNodeWithoutPadding)
{
    TApplication application;
    TColumnsForm form(&application, TreeLayout(R"("TreeOptions": {})"));
    // The handler has to be in place before AddChild, since the first node is when the record size
    // is asked.
    form.Tree->OnGetNodeDataSize = [](TBaseVirtualTree *, int &size) { size = sizeof(void *); };
    const PVirtualNode node = form.Tree->AddChild(nullptr);
    // The record can start right at the node's end only while the node's size is a multiple of the
    // record alignment; a new member in TVirtualNode that breaks this stops the build.
    static_assert(sizeof(TVirtualNode) % TBaseVirtualTree::NodeDataAlignment == 0);
    EXPECT_EQ(static_cast<const char *>(form.Tree->GetNodeData(node)) - reinterpret_cast<const char *>(node),
              static_cast<std::ptrdiff_t>(sizeof(TVirtualNode)));
}
