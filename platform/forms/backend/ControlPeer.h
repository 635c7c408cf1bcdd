#pragma once

#include "forms/Color.h"
#include "forms/Geometry.h"

struct TFont;
class WideString;

namespace platform::backend {

// The native side of a control: what a backend gives each control so that it
// appears on screen. A control without a peer (no display) keeps its state
// and does nothing visible.
class ControlPeer
{
public:
    virtual ~ControlPeer() = default;

    // Null detaches the native control from any parent.
    virtual void SetParent(ControlPeer *parent) = 0;
    // In the parent's client coordinates.
    virtual void SetBounds(const TRect &bounds) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetCaption(const WideString &caption) = 0;
    virtual void SetFont(const TFont &font) = 0;
    virtual void SetColor(TColor color) = 0;
    virtual void SetFocusable(bool focusable) = 0;
    virtual void SetFocus() = 0;
    virtual bool Focused() const = 0;
};

} // namespace platform::backend
