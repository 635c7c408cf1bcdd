/*
 * Forwards the string tree's notices about nodes, focus, header, options and colours to the Qt
 * view that draws it, doing nothing when there is no view.
 */
#include "qt/QtTreePeer.h"

#include "forms/Font.h"
#include "qt/QtTreeAccessible.h"
#include "qt/QtTreeView.h"

namespace platform::qt {

QtTreePeer::QtTreePeer(TVirtualStringTree &tree, FontCache &fonts)
    : QtControlPeer(new QtTreeView(tree, fonts), fonts)
{
    InstallTreeAccessibility();
}

QtTreeView *QtTreePeer::View() const noexcept
{
    // The cast holds because the constructor gives the base a QtTreeView; a null widget stays
    // null.
    return static_cast<QtTreeView *>(Widget());
}

void QtTreePeer::SetFont(const TFont &font)
{
    QtControlPeer::SetFont(font);
    if (auto *view = View())
        view->setDeclaredTextColour(font.Color);
}

void QtTreePeer::SetColor(TColor color)
{
    // The base is not called: the view resolves this colour against its palette at each paint.
    if (auto *view = View())
        view->setDeclaredColour(color);
}

void QtTreePeer::NodesInserted(PVirtualNode parent, unsigned first, unsigned count)
{
    // With a screen reader active, two nodes landing at row 5 are announced as rows 5 to 6.
    if (auto *view = View())
        view->nodesInserted(parent, first, count);
}

void QtTreePeer::ChildrenReordered(PVirtualNode)
{
    // The parent goes unused, as the view restructures whole.
    if (auto *view = View())
        view->structureChanged();
}

void QtTreePeer::ExpansionChanged(PVirtualNode node)
{
    if (auto *view = View())
        view->expansionChanged(node);
}

void QtTreePeer::FocusChanged(PVirtualNode from, PVirtualNode to)
{
    if (auto *view = View())
        view->focusChanged(from, to);
}

void QtTreePeer::Cleared()
{
    if (auto *view = View())
        view->structureChanged();
}

void QtTreePeer::HeaderChanged()
{
    if (auto *view = View())
        view->syncHeader();
}

void QtTreePeer::OptionsChanged()
{
    if (auto *view = View())
        view->syncOptions();
}

} // namespace platform::qt
