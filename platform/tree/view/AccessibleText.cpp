/*
 * Builds the strings a screen reader speaks for a string tree, with column 0 giving a row's name
 * and the other columns its description. Captions come from the header and cell texts from
 * GetText, joined by one shared separator. Nothing is cached, so each call reads the tree afresh.
 */
#include "tree/view/AccessibleText.h"

#include "tree/VirtualStringTree.h"

namespace platform::view {

namespace {

constexpr std::u16string_view separator = u", ";

} // namespace

WideString TreeAccessibleName(const TVirtualStringTree &tree)
{
    const TVTHeader &header = tree.Header();
    std::u16string name;
    for (TColumnIndex column = 0; column < header.ColumnCount(); ++column) {
        if (column > 0)
            name += separator;
        name += header.Column(column).Text.view();
    }
    return WideString(std::move(name));
}

WideString RowAccessibleName(TVirtualStringTree &tree, PVirtualNode node)
{
    return tree.GetText(node, tree.Header().ColumnCount() > 0 ? 0 : NoColumn);
}

WideString RowAccessibleDescription(TVirtualStringTree &tree, PVirtualNode node)
{
    std::u16string description;
    for (TColumnIndex column : tree.Header().ColumnsInPositionOrder()) {
        // Skipped by index, not by position, so column 0 stays out of the description even when it
        // stands elsewhere on screen.
        if (column == 0)
            continue;
        if (!description.empty())
            description += separator;
        description += tree.Header().Column(column).Text.view();
        description += u": ";
        description += tree.GetText(node, column).view();
    }
    return WideString(std::move(description));
}

} // namespace platform::view
