#pragma once

#include "qt/QtControlPeer.h"

class TButton;

namespace vcl::qt {

class QtButtonPeer final : public QtControlPeer
{
public:
    explicit QtButtonPeer(TButton &button);
    void SetCaption(const WideString &caption) override;
};

} // namespace vcl::qt
