#pragma once

#include "forms/backend/FormPeer.h"
#include "qt/QtControlPeer.h"

#include <QByteArray>

class QPoint;
class QScrollArea;
class TCustomForm;

namespace platform::qt {

class FormWindow;

// A form as a top-level widget whose client area scrolls once it is smaller
// than what the form's fixed-size controls need.
class QtFormPeer final : public QtControlPeer, public platform::backend::FormPeer
{
public:
    QtFormPeer(TCustomForm &form, FontCache &fonts);

    QWidget *Container() const noexcept override;

    void SetParent(ControlPeer *) override {}
    void SetBounds(const TRect &bounds) override;
    void SetVisible(bool visible) override;
    void SetCaption(const WideString &caption) override;
    void SetFont(const TFont &font) override { QtControlPeer::SetFont(font); }
    void SetColor(TColor color) override;
    void SetFocusable(bool) override {}
    void SetFocus() override { QtControlPeer::SetFocus(); }
    bool Focused() const override { return QtControlPeer::Focused(); }

    void SetScrollExtent(const TPoint &extent) override;
    void SetTabChain(const std::vector<ControlPeer *> &chain) override;
    void SetIcon(std::span<const unsigned char> picture) override;
    void Show() override;
    void Hide() override;
    bool IsShowing() const override;

    QScrollArea *ScrollArea() const noexcept { return scrollArea_; }

private:
    // Puts the frame at `requested`, or as near as keeps all of it on that
    // point's screen (see QtScreenFit.h).
    void FitOnScreen(const QPoint &requested);
    // Sets the icon SetIcon was given, once the window has first been painted.
    void ApplyIcon();

    FormWindow *window_;
    QScrollArea *scrollArea_;
    QWidget *content_;
    TPoint requestedPosition_{-1, -1};
    QByteArray iconPicture_; // until the window has first been painted
};

} // namespace platform::qt
