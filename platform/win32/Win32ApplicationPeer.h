#pragma once

#include "forms/backend/FormPeer.h"

namespace platform::win32 {

// The message loop and the error box.
class Win32ApplicationPeer final : public platform::backend::ApplicationPeer
{
public:
    void RunLoop() override;
    void Quit() override;
    void ShowErrorBox(const std::string &title, const std::string &message) override;
    std::string ProgramName() const override;

private:
    bool running_ = false;
    // A quit asked for while no loop runs ends the next loop at once; posted
    // instead, it would end the first error box's own loop.
    bool quit_ = false;
};

} // namespace platform::win32
