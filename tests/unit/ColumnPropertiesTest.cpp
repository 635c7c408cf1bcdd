// A column's properties as a layout declares them: each into its own field,
// anything else refused by name.
#include "forms/Form.h"
#include "forms/FormClass.h"
#include "tree/Tree.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

class TColumnsForm : public TForm
{
public:
    TVirtualStringTree *Tree = nullptr;

    TColumnsForm(TComponent *Owner, std::string_view layout) : TForm(Owner)
    {
        LoadLayout(Class(), layout, "TCOLUMNSFORM");
    }

    static const TFormClass &Class()
    {
        static const TFormClass formClass = TFormClass("TColumnsForm").Field("Tree", &TColumnsForm::Tree);
        return formClass;
    }
};

std::string Layout(std::string_view column)
{
    // The column under test is written second but has to declare Position 0, since the first takes
    // 1 and the positions of two columns must be exactly 0 and 1.
    return R"({ "object": "ColumnsForm", "class": "TColumnsForm", "children": [
  { "object": "Tree", "class": "TVirtualStringTree",
    "Header": { "Columns": [ { "Position": 1 }, )" +
           std::string(column) + R"( ] } } ] })";
}

} // namespace

TEST(ColumnProperties, EachGoesIntoItsOwnField)
{
    // The form's owner is declared first, so it is destroyed after the form.
    TApplication application;
    const TColumnsForm form(&application, Layout(R"({ "Text": "B", "Width": 120, "Position": 0,
                                                     "MinWidth": 30, "MaxWidth": 400 })"));
    // Column(1) counts in written order, not by Position: this is the column with Position 0.
    const TVirtualTreeColumn &column = form.Tree->Header().Column(1);
    EXPECT_EQ(column.Text, WideString(u"B"));
    EXPECT_EQ(column.Width, 120);
    EXPECT_EQ(column.Position, 0);
    EXPECT_EQ(column.MinWidth, 30);
    EXPECT_EQ(column.MaxWidth, 400);
    const TVirtualTreeColumn &other = form.Tree->Header().Column(0);
    // The other column gave no limits, so finding the defaults here shows that 30 and 400 went
    // into one column only.
    EXPECT_EQ(other.MinWidth, TVirtualTreeColumn::DefaultMinWidth);
    EXPECT_EQ(other.MaxWidth, TVirtualTreeColumn::DefaultMaxWidth);
}

TEST(ColumnProperties, AnUnknownOneIsRefusedWhateverItsValue)
{
    // One value is a number and the other a string, so the refusal has to come from the name and
    // not from a value of the wrong type.
    for (const std::string_view column :
         {R"({ "Position": 0, "Margin": 4 })", R"({ "Position": 0, "Tag": "x" })"}) {
        SCOPED_TRACE(column);
        TApplication application;
        try {
            const TColumnsForm form(&application, Layout(column));
            ADD_FAILURE() << "the layout was accepted";
        } catch (const EReadError &e) {
            EXPECT_NE(e.Message().find("unknown property"), std::string::npos) << e.Message();
        }
    }
}
