#pragma once

#include "forms/backend/FormPeer.h"
#include "win32/Win32ControlPeer.h"

namespace platform::win32 {

// A strip that holds controls, drawn with a bevel of the given cut and width.
class Win32PanelPeer final : public Win32ControlPeer, public platform::backend::PanelPeer
{
public:
    Win32PanelPeer();

    void SetBevel(platform::backend::BevelCut outer, int width) override;
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HWND window) const;

    platform::backend::BevelCut bevel_ = platform::backend::BevelCut::None;
    int bevelWidth_ = 0;
};

} // namespace platform::win32
