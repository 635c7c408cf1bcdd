/*
 * Ties a push button widget to a TButton and forwards clicks to it; the click handler holds the
 * TButton by reference, so that must outlive the widget.
 */
#pragma once

#include "qt/QtControlPeer.h"

class TButton;

namespace platform::qt {

class QtButtonPeer final : public QtControlPeer
{
public:
    QtButtonPeer(TButton &button, FontCache &fonts);
    void SetCaption(const WideString &caption) override;
};

} // namespace platform::qt
