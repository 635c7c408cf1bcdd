/*
 * Keeps the list of a control's children and derives layout and Tab order from it. ControlInserted
 * and ControlRemoved maintain the list, which does not own the children. Realign places the
 * aligned ones whenever the bounds change or the loader has finished adding children, while
 * AlignedExtent measures the room they need. Focus calls go to the peer and do nothing without
 * one.
 */
#include "forms/WinControl.h"

#include "forms/PropertyReader.h"
#include "forms/backend/ControlPeer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

TWinControl::TWinControl(TComponent *Owner) : TControl(Owner)
{
}

// Detaching a child must bring about ControlRemoved, since the loop ends only when the list is
// empty.
TWinControl::~TWinControl()
{
    // Children may outlive this control (their owner frees them); detach their
    // native sides first so that nothing is destroyed twice.
    while (!controls_.empty())
        controls_.back()->SetParent(nullptr);
}

void TWinControl::ControlInserted(TControl &child)
{
    TControl *control = &child;
    controls_.push_back(control);
    if (auto *win = dynamic_cast<TWinControl *>(control); win && win->tabOrder_ < 0) {
        // The child is already in the list, hence the minus one: the third windowed child gets 2.
        // A negative order means unset, so one set earlier is kept.
        win->tabOrder_ = static_cast<int>(std::count_if(
                             controls_.begin(), controls_.end(),
                             [](TControl *c) { return dynamic_cast<TWinControl *>(c) != nullptr; })) -
                         1;
    }
}

void TWinControl::ControlRemoved(TControl &control) noexcept
{
    std::erase(controls_, &control);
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

// One hidden ancestor is enough to refuse the focus. TabStop plays no part here.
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

void TWinControl::Realign()
{
    TRect free = ClientRect();
    // Takes no more than is left, so the free area does not turn negative when strips are larger
    // than the client area.
    const auto take = [](int &size, int amount) {
        const int used = std::min(size, amount);
        size -= used;
        return used;
    };
    // The order of passes decides who gets the corners. In a client area of 100 by 80, a top strip
    // of 20 and a bottom strip of 10 span the full width, a left strip of 30 then gets {0, 20, 30,
    // 50}, and alClient gets {30, 20, 70, 50}. Controls with alNone are in no pass and stay put.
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
                // Placed before take shrinks the width, because Right() must still be the old
                // edge.
                c->SetBounds({free.Right() - old.Width, free.Top, old.Width, free.Height});
                take(free.Width, old.Width);
                break;
            default:
                // Nothing is taken here, so several alClient controls all get the same area.
                c->SetBounds(free);
                break;
            }
        }
    }
}

TPoint TWinControl::AlignedExtent() const
{
    // In 64 bits and saturated: a layout may stack any number of strips, each as
    // large as a control may be, and their sum need not fit an int.
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
    // Stacked strips add up, while alNone controls count by their farthest edge. A top strip 20
    // high and a free control reaching to 200, 10 need 200 by 20.
    for (const TControl *c : controls_) {
        if (!c->Visible())
            continue;
        const TRect &r = c->BoundsRect();
        switch (c->Align()) {
        case alTop:
        case alBottom:
            height += r.Height;
            break;
        case alLeft:
        case alRight:
            width += r.Width;
            break;
        case alNone:
            right = std::max(right, std::int64_t{r.Left} + r.Width);
            bottom = std::max(bottom, std::int64_t{r.Top} + r.Height);
            break;
        default:
            break;
        }
    }
    const auto clamped = [](std::int64_t value) {
        // No lower limit is needed: right and bottom start at 0 and only grow.
        return static_cast<int>(std::min<std::int64_t>(value, INT_MAX));
    };
    return {clamped(std::max(width, right)), clamped(std::max(height, bottom))};
}

std::vector<TWinControl *> TWinControl::TabOrderList() const
{
    std::vector<TWinControl *> children;
    for (TControl *c : controls_)
        if (auto *win = dynamic_cast<TWinControl *>(c))
            children.push_back(win);
    // Stable, so children with equal TabOrder keep the order they were inserted in.
    std::stable_sort(children.begin(), children.end(), [](const TWinControl *a, const TWinControl *b) {
        return a->TabOrder() < b->TabOrder();
    });
    std::vector<TWinControl *> list;
    for (TWinControl *child : children) {
        // A child that is no Tab stop, such as a panel, is left out, yet the controls inside it
        // still take its place in the order.
        if (child->TabStop())
            list.push_back(child);
        const auto inner = child->TabOrderList();
        list.insert(list.end(), inner.begin(), inner.end());
    }
    return list;
}

void TWinControl::FontChanged()
{
    for (TControl *c : controls_)
        PassFontTo(*c);
}

bool TWinControl::ReadProperty(const PropertyReader &p)
{
    // The minimum of 0 keeps a layout from writing the negative value that means unset.
    if (p.Name() == "TabOrder")
        SetTabOrder(p.Integer(0, INT_MAX));
    else if (p.Name() == "TabStop")
        SetTabStop(p.Boolean());
    else
        return TControl::ReadProperty(p);
    return true;
}
