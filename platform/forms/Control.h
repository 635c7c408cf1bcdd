#pragma once

#include "forms/Color.h"
#include "forms/Component.h"
#include "forms/Font.h"
#include "forms/Geometry.h"
#include "text/AnsiString.h"

#include <memory>

class TWinControl;
namespace platform::backend {
class ControlPeer;
}

// Something that occupies a rectangle of its parent.
class TControl : public TComponent
{
public:
    explicit TControl(TComponent *Owner);
    ~TControl() override;

    TWinControl *Parent() const noexcept { return parent_; }
    void SetParent(TWinControl *parent);

    // In the parent's client coordinates.
    const TRect &BoundsRect() const noexcept { return bounds_; }
    void SetBounds(const TRect &bounds);
    int Left() const noexcept { return bounds_.Left; }
    int Top() const noexcept { return bounds_.Top; }
    int Width() const noexcept { return bounds_.Width; }
    int Height() const noexcept { return bounds_.Height; }

    TAlign Align() const noexcept { return align_; }
    void SetAlign(TAlign align);
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool visible);
    const AnsiString &Caption() const noexcept { return caption_; }
    void SetCaption(const AnsiString &caption);
    TColor Color() const noexcept { return color_; }
    void SetColor(TColor color);
    const TFont &Font() const noexcept { return font_; }
    void SetFont(const TFont &font);
    // A control with a parent font follows its parent's font.
    bool ParentFont() const noexcept { return parentFont_; }

    bool ReadProperty(const PropertyReader &property) override;

    platform::backend::ControlPeer *Peer() const noexcept { return peer_.get(); }

protected:
    // Subclasses create their native side in their constructor.
    void SetPeer(std::unique_ptr<platform::backend::ControlPeer> peer);
    // Records bounds that the native side already has (the user resized the
    // window), without sending them back to it.
    void NativeBoundsChanged(const TRect &bounds);

    // What a control that holds others (TWinControl) hooks into. The bounds
    // or the font of this control changed:
    virtual void BoundsChanged() {}
    virtual void FontChanged() {}
    // `control` was made a child of this one, or stopped being one.
    virtual void ControlInserted(TControl & /*control*/) {}
    virtual void ControlRemoved(TControl & /*control*/) noexcept {}
    // Hands this control's font to `child` if the child follows its parent's.
    void PassFontTo(TControl &child) const;

private:
    TControl &AsParent() const noexcept;
    void ParentFontChanged(const TFont &font);

    TWinControl *parent_ = nullptr;
    TRect bounds_;
    TAlign align_ = alNone;
    bool visible_ = true;
    AnsiString caption_;
    TColor color_ = clBtnFace;
    TFont font_;
    bool parentFont_ = true;
    std::unique_ptr<platform::backend::ControlPeer> peer_;
};
