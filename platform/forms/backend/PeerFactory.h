/*
 * Declares the factory through which controls get their native side, one method per kind of peer,
 * each handing ownership to the caller.
 */
#pragma once

#include <memory>

class TApplication;
class TButton;
class TCustomForm;
class TPanel;

namespace platform::backend {

// The names suffice for these declarations, but code that destroys a returned pointer needs the
// peer's full type.
class ApplicationPeer;
class ControlPeer;
class FormPeer;
class PanelPeer;

// Makes the native side of the form framework's controls.
class PeerFactory
{
public:
    virtual ~PeerFactory() = default;
    virtual std::unique_ptr<ApplicationPeer> CreateApplicationPeer(TApplication &application) = 0;
    virtual std::unique_ptr<FormPeer> CreateFormPeer(TCustomForm &form) = 0;
    virtual std::unique_ptr<PanelPeer> CreatePanelPeer(TPanel &panel) = 0;
    virtual std::unique_ptr<ControlPeer> CreateButtonPeer(TButton &button) = 0;
};

} // namespace platform::backend
