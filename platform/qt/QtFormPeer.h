#pragma once

#include "forms/backend/FormPeer.h"
#include "qt/QtControlPeer.h"
#include "qt/QtUserPosition.h"

#include <QByteArray>

#include <optional>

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
    // `userPosition`: where the user asked this window to open, which wins
    // over the form's own place when it is first shown; `userIcon`: the user
    // gave it an icon, which wins over the form's.
    QtFormPeer(TCustomForm &form, FontCache &fonts, std::optional<UserPosition> userPosition = std::nullopt,
               bool userIcon = false);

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
    void MoveFrameTo(const QPoint &topLeft);
    // Where the frame goes as the window is first shown: the user's place, if
    // given, else the form's.
    QPoint FirstPosition() const;
    // Puts the first shown window at FirstPosition() once the frame's size is
    // known, asking Qt again up to `polls` more times.
    void PlaceFramed(int polls);
    // Sets the icon SetIcon was given, once the window has first been painted.
    void ApplyIcon();

    FormWindow *window_;
    QScrollArea *scrollArea_;
    QWidget *content_;
    TPoint requestedPosition_{-1, -1};
    std::optional<UserPosition> userPosition_;
    bool userIcon_;
    QByteArray iconPicture_; // until the window has first been painted
};

} // namespace platform::qt
