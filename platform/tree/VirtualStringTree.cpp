/*
 * Gives the tree its text: cells are filled by OnGetText on request, and the same texts order the
 * nodes when no compare handler is set. Both GetText forms share one path, which initialises the
 * node before asking about it.
 */
#include "tree/VirtualStringTree.h"

#include "forms/Application.h"
#include "forms/LayoutLoader.h"
#include "forms/PropertyReader.h"
#include "forms/backend/Backend.h"
#include "tree/TreePeer.h"
#include "tree/TreePeerFactory.h"

TVirtualStringTree::TVirtualStringTree(TComponent *Owner) : TBaseVirtualTree(Owner)
{
    // With no current backend the tree is left without a peer.
    if (auto *backend = CurrentBackend())
        SetPeer(backend->TreePeers().CreateStringTreePeer(*this));
}

WideString TVirtualStringTree::GetText(PVirtualNode Node, TColumnIndex Column, TVSTTextType TextType)
{
    WideString text;
    GetText(Node, Column, TextType, text);
    return text;
}

void TVirtualStringTree::GetText(PVirtualNode Node, TColumnIndex Column, TVSTTextType TextType,
                                 WideString &CellText)
{
    // Written first, so a handler that leaves CellText alone, a null node and the root all yield
    // DefaultText.
    CellText.str().assign(DefaultText.view());
    if (!Node || Node == RootNode())
        return;
    InitNode(Node);
    if (OnGetText) {
        ++textRequests_;
        OnGetText(this, Node, Column, TextType, CellText);
    }
}

int TVirtualStringTree::DoCompare(PVirtualNode Node1, PVirtualNode Node2, TColumnIndex Column)
{
    if (OnCompareNodes)
        return TBaseVirtualTree::DoCompare(Node1, Node2, Column);
    // Each comparison requests two texts, which adds two to textRequests_ when OnGetText is set.
    // The order is by character code, so "10" comes before "9" and "B" before "a".
    const WideString a = GetText(Node1, Column);
    const WideString b = GetText(Node2, Column);
    return a.view().compare(b.view());
}

bool TVirtualStringTree::ReadProperty(const PropertyReader &p)
{
    if (p.Name() == "OnGetText")
        OnGetText = p.Loader().Handler<TVSTGetTextEvent>(p);
    else if (p.Name() == "DefaultText")
        DefaultText = p.Wide();
    else
        return TBaseVirtualTree::ReadProperty(p);
    return true;
}
