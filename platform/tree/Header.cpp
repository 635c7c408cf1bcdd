/*
 * Reads a tree header and its columns from stored properties and records the widths and order the
 * user sets in the view. Each ReadProperty matches the property by name, stores the value and
 * returns true, or returns false to leave an unknown name to its caller. A column is addressed by
 * its index in creation order, while its Position says where it stands on screen. A property read
 * by the header ends in the changed_ callback; AddColumn, ColumnResized and ColumnMoved store
 * without calling it.
 */
#include "tree/Header.h"

#include "forms/CommonProperties.h"
#include "forms/PropertyReader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>

namespace {

// The size is written out, so a row removed without lowering it leaves an empty name paired with
// hoAutoResize, the option whose value is 0.
constexpr std::array<std::pair<THeaderOption, std::string_view>, 11> headerOptionNames{{
    {hoAutoResize, "hoAutoResize"},
    {hoColumnResize, "hoColumnResize"},
    {hoDblClickResize, "hoDblClickResize"},
    {hoDrag, "hoDrag"},
    {hoHotTrack, "hoHotTrack"},
    {hoOwnerDraw, "hoOwnerDraw"},
    {hoRestrictDrag, "hoRestrictDrag"},
    {hoShowHint, "hoShowHint"},
    {hoShowImages, "hoShowImages"},
    {hoShowSortGlyphs, "hoShowSortGlyphs"},
    {hoVisible, "hoVisible"},
}};

constexpr std::array<std::pair<TSortDirection, std::string_view>, 2> sortDirectionNames{{
    {sdAscending, "sdAscending"},
    {sdDescending, "sdDescending"},
}};

} // namespace

bool TVirtualTreeColumn::ReadProperty(const PropertyReader &p)
{
    // Width is stored without regard to MinWidth and MaxWidth, which may be read after it;
    // ColumnResized is what applies them.
    if (p.Name() == "Text")
        Text = p.Wide();
    else if (p.Name() == "Width")
        Width = p.Integer(0, INT_MAX / 4);
    else if (p.Name() == "Position")
        Position = p.Integer(0, INT_MAX / 4);
    else if (p.Name() == "MinWidth")
        MinWidth = p.Integer(0, INT_MAX / 4);
    else if (p.Name() == "MaxWidth")
        MaxWidth = p.Integer(0, INT_MAX / 4);
    else
        return false;
    return true;
}

TVTHeader::TVTHeader(std::function<void()> changed) : changed_(std::move(changed))
{
}

TVirtualTreeColumn &TVTHeader::AddColumn()
{
    auto &column = *columns_.emplace_back(std::make_unique<TVirtualTreeColumn>());
    // The new column is already counted, so it goes last: the third one gets Position 2.
    column.Position = ColumnCount() - 1;
    return column;
}

std::vector<TColumnIndex> TVTHeader::ColumnsInPositionOrder() const
{
    std::vector<TColumnIndex> order(columns_.size());
    std::iota(order.begin(), order.end(), 0);
    // Positions 2, 0, 1 give the order 1, 2, 0. Being stable, the sort keeps columns with equal
    // positions in index order.
    std::stable_sort(order.begin(), order.end(), [this](TColumnIndex a, TColumnIndex b) {
        return Column(a).Position < Column(b).Position;
    });
    return order;
}

void TVTHeader::ColumnResized(TColumnIndex index, int width)
{
    auto &column = Column(index);
    // std::clamp needs its upper bound to be no less than its lower one, so MinWidth wins a
    // conflict: with limits 50 and 20, every width becomes 50.
    column.Width = std::clamp(width, column.MinWidth, std::max(column.MinWidth, column.MaxWidth));
}

void TVTHeader::ColumnMoved(const std::vector<TColumnIndex> &onScreenOrder)
{
    // The reverse of ColumnsInPositionOrder: the order 2, 0, 1 gives column 2 Position 0, column 0
    // Position 1 and column 1 Position 2. A column left out of the list keeps its old Position.
    for (std::size_t position = 0; position < onScreenOrder.size(); ++position)
        Column(onScreenOrder[position]).Position = static_cast<int>(position);
}

bool TVTHeader::ReadProperty(const PropertyReader &p)
{
    if (p.Name() == "Options")
        Options = p.Set<THeaderOption>(headerOptionNames);
    else if (p.Name() == "Height")
        Height = p.Integer(0, 1000);
    else if (p.Name() == "AutoSizeIndex")
        AutoSizeIndex = p.Integer(NoColumn, INT_MAX / 4);
    else if (p.Name() == "MainColumn")
        MainColumn = p.Integer(0, INT_MAX / 4);
    else if (p.Name() == "SortColumn")
        SortColumn = p.Integer(NoColumn, INT_MAX / 4);
    else if (p.Name() == "SortDirection")
        SortDirection = p.Enum<TSortDirection>(sortDirectionNames);
    else if (p.Name() == "Font")
        ReadFont(p, Font);
    else if (p.Name() == "Columns") {
        // The list replaces the existing columns, so references to them end here. An item that
        // names no Position keeps the one AddColumn gave it.
        columns_.clear();
        for (const auto &item : p.Items(layout::Value::Kind::Object)) {
            auto &column = AddColumn();
            p.ForEachMember(item, [&](const PropertyReader &member) {
                if (!column.ReadProperty(member))
                    member.Fail("unknown property of a column");
            });
        }
        // Once sorted, each position must equal its place, which rules out gaps and duplicates: 0,
        // 2, 2 fails at the second. With no columns the loop is skipped, so the size minus one
        // cannot wrap.
        auto positions = ColumnsInPositionOrder();
        for (std::size_t i = 0; i < positions.size(); ++i)
            if (Column(positions[i]).Position != static_cast<int>(i))
                p.Fail("the column positions are not 0.." + std::to_string(positions.size() - 1));
    } else
        return false;
    // Comes after the value is stored, so the callback sees the new state; a whole column list
    // causes one call, not one per column.
    if (changed_)
        changed_();
    return true;
}
