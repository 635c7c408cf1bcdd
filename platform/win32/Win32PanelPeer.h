#pragma once

#include "vcl/backend/FormPeer.h"
#include "win32/Win32ControlPeer.h"

namespace vcl::win32 {

// A strip that holds controls, drawn with a bevel of the given cut and width.
class Win32PanelPeer final : public Win32ControlPeer, public vcl::backend::PanelPeer
{
public:
    Win32PanelPeer();

    void SetBevel(vcl::backend::BevelCut outer, int width) override;
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HWND window) const;

    vcl::backend::BevelCut bevel_ = vcl::backend::BevelCut::None;
    int bevelWidth_ = 0;
};

} // namespace vcl::win32
