/*
 * Implements the part of a control that can hold other controls and take the keyboard focus.
 * Children are kept in controls_ in order of insertion, and that order decides how equally aligned
 * children stack and how equal tab orders are resolved. Layout, font changes and tab navigation
 * all walk this list. Focus calls go to the native peer and do nothing, or answer false, while
 * there is none.
 */
#include "vcl/WinControl.h"

#include "vcl/PropertyReader.h"
#include "vcl/backend/ControlPeer.h"

#include <algorithm>
#include <array>
#include <climits>

TWinControl::TWinControl(TComponent *Owner) : TControl(Owner)
{
}

// The loop ends only because SetParent(nullptr) takes the child out of controls_; taking from the
// back avoids iterating over a list that shrinks.
TWinControl::~TWinControl()
{
    // Children may outlive this control (their owner frees them); detach their
    // native sides first so that nothing is destroyed twice.
    while (!controls_.empty())
        controls_.back()->SetParent(nullptr);
}

void TWinControl::InsertControl(TControl *control)
{
    controls_.push_back(control);
    // A negative tab order means not yet set, so an order given earlier is kept. The new control
    // is already in the list and counts itself, hence the -1: the third windowed child gets 2.
    if (auto *win = dynamic_cast<TWinControl *>(control); win && win->tabOrder_ < 0) {
        win->tabOrder_ = static_cast<int>(std::count_if(
                             controls_.begin(), controls_.end(),
                             [](TControl *c) { return dynamic_cast<TWinControl *>(c) != nullptr; })) -
                         1;
    }
}

void TWinControl::RemoveControl(TControl *control)
{
    std::erase(controls_, control);
}

void TWinControl::SetTabOrder(int order)
{
    tabOrder_ = order;
}

void TWinControl::SetTabStop(bool tabStop)
{
    tabStop_ = tabStop;
    if (Peer())
        Peer()->SetFocusable(tabStop_);
}

// One hidden ancestor is enough to refuse the focus, so the walk goes up to the topmost parent.
bool TWinControl::CanFocus() const noexcept
{
    for (const TControl *c = this; c; c = c->Parent())
        if (!c->Visible())
            return false;
    return true;
}

void TWinControl::SetFocus()
{
    if (Peer())
        Peer()->SetFocus();
}

bool TWinControl::Focused() const noexcept
{
    return Peer() && Peer()->Focused();
}

TRect TWinControl::ClientRect() const
{
    return {0, 0, Width(), Height()};
}

// Each pass cuts its strip from what earlier passes left, so top and bottom children span the full
// width and left and right ones share the height between them. In a 200 by 100 area, a top child
// of 30 and a bottom child of 20 leave 50 rows starting at y = 30.
void TWinControl::Realign()
{
    TRect free = ClientRect();
    // Takes no more than is left, so a child larger than the free space keeps its size while the
    // free space stops at 0.
    const auto take = [](int &size, int amount) {
        const int used = std::min(size, amount);
        size -= used;
        return used;
    };
    for (const TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl *c : controls_) {
            if (!c->Visible() || c->Align() != pass)
                continue;
            const TRect old = c->BoundsRect();
            switch (pass) {
            case alTop:
                c->SetBounds({free.Left, free.Top, free.Width, old.Height});
                free.Top += take(free.Height, old.Height);
                break;
            case alBottom:
                c->SetBounds({free.Left, free.Bottom() - old.Height, free.Width, old.Height});
                take(free.Height, old.Height);
                break;
            case alLeft:
                c->SetBounds({free.Left, free.Top, old.Width, free.Height});
                free.Left += take(free.Width, old.Width);
                break;
            case alRight:
                c->SetBounds({free.Right() - old.Width, free.Top, old.Width, free.Height});
                take(free.Width, old.Width);
                break;
            default:
                c->SetBounds(free);
                break;
            }
        }
    }
}

// Stacked children add up, while unaligned ones count by their furthest edge. Top 30 and bottom 20
// need a height of 50, but an unaligned child ending at 80 raises it to 80. Client-aligned
// children add nothing.
TPoint TWinControl::AlignedExtent() const
{
    TPoint extent;
    int right = 0;
    int bottom = 0;
    for (const TControl *c : controls_) {
        if (!c->Visible())
            continue;
        switch (c->Align()) {
        case alTop:
        case alBottom:
            extent.Y += c->Height();
            break;
        case alLeft:
        case alRight:
            extent.X += c->Width();
            break;
        case alNone:
            right = std::max(right, c->BoundsRect().Right());
            bottom = std::max(bottom, c->BoundsRect().Bottom());
            break;
        default:
            break;
        }
    }
    return {std::max(extent.X, right), std::max(extent.Y, bottom)};
}

std::vector<TWinControl *> TWinControl::TabOrderList() const
{
    std::vector<TWinControl *> children;
    for (TControl *c : controls_)
        if (auto *win = dynamic_cast<TWinControl *>(c))
            children.push_back(win);
    // Stable, so children with equal tab orders keep their insertion order.
    std::stable_sort(children.begin(), children.end(), [](const TWinControl *a, const TWinControl *b) {
        return a->TabOrder() < b->TabOrder();
    });
    std::vector<TWinControl *> list;
    for (TWinControl *child : children) {
        if (child->TabStop())
            list.push_back(child);
        // Descends even when the child is no tab stop itself, so a plain container still offers
        // the controls inside it.
        const auto inner = child->TabOrderList();
        list.insert(list.end(), inner.begin(), inner.end());
    }
    return list;
}

void TWinControl::FontChanged()
{
    for (TControl *c : controls_)
        if (c->ParentFont())
            c->ParentFontChanged(Font());
}

bool TWinControl::ReadProperty(const PropertyReader &p)
{
    if (p.Name() == "TabOrder")
        SetTabOrder(p.Integer(0, INT_MAX));
    else if (p.Name() == "TabStop")
        SetTabStop(p.Boolean());
    else
        return TControl::ReadProperty(p);
    return true;
}
