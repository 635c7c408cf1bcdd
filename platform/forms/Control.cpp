/*
 * Keeps a control's state in fields and mirrors changes to the native peer when there is one, so a
 * control also works without it. Changes of parent, alignment or visibility make the parent
 * realign, while new bounds and fonts are announced through the BoundsChanged and FontChanged
 * hooks. Fonts flow downwards: PassFontTo reaches a child only while its parentFont_ is set.
 * Layout values mostly go through the same setters as program code.
 */
#include "forms/Control.h"

#include "forms/CommonProperties.h"
#include "forms/PropertyReader.h"
#include "forms/WinControl.h"
#include "forms/backend/ControlPeer.h"
#include "text/WideString.h"

#include <array>
#include <climits>

namespace {

constexpr std::array<std::pair<TAlign, std::string_view>, 6> alignNames{{
    {alNone, "alNone"},
    {alTop, "alTop"},
    {alBottom, "alBottom"},
    {alLeft, "alLeft"},
    {alRight, "alRight"},
    {alClient, "alClient"},
}};

} // namespace

TControl::TControl(TComponent *Owner) : TComponent(Owner)
{
}

TControl::~TControl()
{
    // The derived parts of this control are already gone here, so the parent's hook may use it
    // only as a plain TControl.
    if (parent_)
        AsParent().ControlRemoved(*this);
}

TControl &TControl::AsParent() const noexcept
{
    // The parent's hooks are this class's, reached through it.
    return *parent_;
}

void TControl::SetPeer(std::unique_ptr<platform::backend::ControlPeer> peer)
{
    peer_ = std::move(peer);
    // Values set before the peer existed, such as a constructor's default size, reach it below. A
    // null peer just drops the old one.
    if (!peer_)
        return;
    peer_->SetColor(color_);
    peer_->SetFont(font_);
    peer_->SetBounds(bounds_);
}

void TControl::SetParent(TWinControl *parent)
{
    if (parent == parent_)
        return;
    // The old parent must let go before parent_ changes, because AsParent follows that field.
    if (parent_)
        AsParent().ControlRemoved(*this);
    parent_ = parent;
    if (peer_)
        peer_->SetParent(parent_ ? parent_->Peer() : nullptr);
    if (parent_) {
        AsParent().ControlInserted(*this);
        // A control whose own font was set keeps it when it moves to another parent.
        if (parentFont_)
            ParentFontChanged(parent_->Font());
        parent_->Realign();
    }
}

void TControl::SetBounds(const TRect &bounds)
{
    if (bounds == bounds_)
        return;
    // Stored before the peer is told, so if the peer reports the same bounds back,
    // NativeBoundsChanged finds them equal and stops.
    bounds_ = bounds;
    if (peer_)
        peer_->SetBounds(bounds_);
    BoundsChanged();
}

void TControl::NativeBoundsChanged(const TRect &bounds)
{
    if (bounds == bounds_)
        return;
    bounds_ = bounds;
    BoundsChanged();
}

void TControl::SetAlign(TAlign align)
{
    align_ = align;
    if (parent_)
        parent_->Realign();
}

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    if (peer_)
        peer_->SetVisible(visible_);
    if (parent_)
        parent_->Realign();
}

void TControl::SetCaption(const AnsiString &caption)
{
    caption_ = caption;
    if (peer_)
        peer_->SetCaption(WideString(caption_));
}

void TControl::SetColor(TColor color)
{
    color_ = color;
    if (peer_)
        peer_->SetColor(color_);
}

void TControl::SetFont(const TFont &font)
{
    // A font of its own ends the following of the parent's.
    parentFont_ = false;
    font_ = font;
    if (peer_)
        peer_->SetFont(font_);
    FontChanged();
}

void TControl::PassFontTo(TControl &child) const
{
    if (child.parentFont_)
        child.ParentFontChanged(font_);
}

void TControl::ParentFontChanged(const TFont &font)
{
    // parentFont_ stays set, so later changes of the parent's font still arrive.
    font_ = font;
    if (peer_)
        peer_->SetFont(font_);
    FontChanged();
}

bool TControl::ReadProperty(const PropertyReader &p)
{
    const std::string &name = p.Name();
    if (name == "Left" || name == "Top" || name == "Width" || name == "Height") {
        TRect r = bounds_;
        const bool position = name == "Left" || name == "Top";
        // Positions may be negative, sizes may not. The quarter range keeps sums such as Left +
        // Width within int. Only the named part changes: Width 100 on {0, 0, 75, 25} gives {0, 0,
        // 100, 25}.
        const int value = position ? p.Integer(INT_MIN / 4, INT_MAX / 4) : p.Integer(0, INT_MAX / 4);
        (name == "Left" ? r.Left : name == "Top" ? r.Top : name == "Width" ? r.Width : r.Height) = value;
        SetBounds(r);
    } else if (name == "Align")
        SetAlign(p.Enum<TAlign>(alignNames));
    else if (name == "Visible")
        SetVisible(p.Boolean());
    else if (name == "Caption")
        SetCaption(p.Ansi());
    else if (name == "Color")
        SetColor(ReadColorProperty(p));
    else if (name == "Font") {
        // Works on a copy, so attributes the layout omits keep their current values and a failed
        // read leaves the control's font untouched.
        TFont font = font_;
        ReadFont(p, font);
        SetFont(font);
    } else if (name == "ParentFont") {
        // Order in the layout matters: with a parent set, a true ParentFont after Font replaces
        // the font just read, while a Font after it switches following off again.
        parentFont_ = p.Boolean();
        if (parentFont_ && parent_)
            ParentFontChanged(parent_->Font());
    } else
        return TComponent::ReadProperty(p);
    return true;
}
