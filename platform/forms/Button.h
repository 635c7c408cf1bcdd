#pragma once

#include "forms/Events.h"
#include "forms/WinControl.h"

// A push button: a click, Space or Enter while focused presses it.
class TButton : public TWinControl
{
public:
    static constexpr const char *StaticClassName = "TButton";

    explicit TButton(TComponent *Owner);

    TNotifyEvent OnClick;
    // Presses the button as the user would.
    void Click();

    bool ReadProperty(const PropertyReader &property) override;
};
