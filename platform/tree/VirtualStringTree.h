#pragma once

#include "text/WideString.h"
#include "tree/BaseVirtualTree.h"

#include <functional>

using TVSTGetTextEvent = std::function<void(TBaseVirtualTree *Sender, PVirtualNode Node, TColumnIndex Column,
                                            TVSTTextType TextType, WideString &CellText)>;

// A tree whose cells show text that the program hands over on request: the
// tree keeps no text of its own and asks OnGetText every time it needs a
// cell's text, to draw it or otherwise.
class TVirtualStringTree : public TBaseVirtualTree
{
public:
    static constexpr const char *StaticClassName = "TVirtualStringTree";

    explicit TVirtualStringTree(TComponent *Owner);

    TVSTGetTextEvent OnGetText;
    // What a cell shows when OnGetText leaves it alone.
    WideString DefaultText = u"Node";

    // The text of one cell: DefaultText unless OnGetText says otherwise.
    WideString GetText(PVirtualNode Node, TColumnIndex Column, TVSTTextType TextType = ttNormal);
    // The same into `CellText`, whose buffer is reused: a view asking for
    // cell after cell allocates nothing for texts that fit what it holds.
    void GetText(PVirtualNode Node, TColumnIndex Column, TVSTTextType TextType, WideString &CellText);
    // How many times OnGetText has been raised, for measuring the views.
    unsigned long long TextRequestCount() const noexcept { return textRequests_; }

    bool ReadProperty(const PropertyReader &property) override;

protected:
    int DoCompare(PVirtualNode Node1, PVirtualNode Node2, TColumnIndex Column) override;

private:
    unsigned long long textRequests_ = 0;
};
