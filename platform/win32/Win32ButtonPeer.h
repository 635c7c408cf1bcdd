#pragma once

#include "win32/Win32ControlPeer.h"

class TButton;

namespace platform::win32 {

// The system's push button. Space presses it natively; Enter while it has the
// focus presses it too, as the platform's buttons promise.
class Win32ButtonPeer final : public Win32ControlPeer
{
public:
    explicit Win32ButtonPeer(TButton &button);

    void HandleCommand(UINT code) override;
    bool PreTranslateMessage(MSG &message) override;

private:
    TButton &button_;
};

} // namespace platform::win32
