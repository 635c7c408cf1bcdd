#pragma once

#include "qt/QtControlPeer.h"

class TButton;

namespace platform::qt {

class QtButtonPeer final : public QtControlPeer
{
public:
    explicit QtButtonPeer(TButton &button);
    void SetCaption(const WideString &caption) override;
};

} // namespace platform::qt
