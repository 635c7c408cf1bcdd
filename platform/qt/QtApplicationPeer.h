/*
 * Declares the peer that lets the application object start and stop Qt's event loop and report
 * errors.
 */
#pragma once

#include "forms/backend/FormPeer.h"

class QEventLoop;

namespace platform::qt {

class QtApplicationPeer final : public platform::backend::ApplicationPeer
{
public:
    void RunLoop() override;
    void Quit() override;
    void ShowErrorBox(const std::string &title, const std::string &message) override;
    std::string ProgramName() const override;

private:
    // Points to RunLoop's local loop while that runs and is null otherwise; not owned.
    QEventLoop *loop_ = nullptr;
    // Set when Quit finds no loop to end.
    bool quit_ = false;
};

} // namespace platform::qt
