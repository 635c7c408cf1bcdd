#pragma once

#include "vcl/backend/FormPeer.h"

class QEventLoop;

namespace vcl::qt {

class QtApplicationPeer final : public vcl::backend::ApplicationPeer
{
public:
    void RunLoop() override;
    void Quit() override;
    void ShowErrorBox(const std::string &title, const std::string &message) override;
    std::string ProgramName() const override;

private:
    QEventLoop *loop_ = nullptr;
    bool quit_ = false;
};

} // namespace vcl::qt
