#pragma once

#include "forms/backend/ControlPeer.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>

class QFont;
struct TFont;

namespace platform::qt {

class FontCache;

// The part of every Qt peer that is the same for all controls: a widget that
// the peer owns (a parent widget may have deleted it first, hence QPointer),
// and the backend's fonts, which outlive it.
class QtControlPeer : public virtual platform::backend::ControlPeer
{
public:
    QtControlPeer(QWidget *widget, FontCache &fonts);
    ~QtControlPeer() override;

    QWidget *Widget() const noexcept { return widget_; }
    // Where child controls' widgets go.
    virtual QWidget *Container() const noexcept { return widget_; }

    void SetParent(ControlPeer *parent) override;
    void SetBounds(const TRect &bounds) override;
    void SetVisible(bool visible) override;
    void SetCaption(const WideString &caption) override;
    void SetFont(const TFont &font) override;
    void SetColor(TColor color) override;
    void SetFocusable(bool focusable) override;
    void SetFocus() override;
    bool Focused() const override;

protected:
    // The declared background: a system colour leaves the widget's palette
    // to follow the desktop's; only a plain colour is fixed.
    void ApplyColours(QWidget &widget) const;

private:
    QPointer<QWidget> widget_;
    FontCache &fonts_;
    QPalette::ColorRole naturalBackground_;
    TColor background_ = clBtnFace;
    // As the control's Visible, which is true until it is told otherwise.
    bool visible_ = true;
};

} // namespace platform::qt
