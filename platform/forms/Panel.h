#pragma once

#include "forms/WinControl.h"

// A plain strip that holds other controls; it never takes the focus.
class TPanel : public TWinControl
{
public:
    static constexpr const char *StaticClassName = "TPanel";

    explicit TPanel(TComponent *Owner);

    bool ReadProperty(const PropertyReader &property) override;
    TRect ClientRect() const override;

    int BevelWidth() const noexcept { return bevelWidth_; }

private:
    int bevelWidth_ = 1;
};
