#pragma once

#include <memory>

class TApplication;
class TButton;
class TCustomForm;
class TPanel;

namespace platform::backend {

class ApplicationPeer;
class ControlPeer;
class FormPeer;
class PanelPeer;

// Each backend defines these. They return null when no window system is
// running (e.g. in tests of the program's logic), and controls then work
// without a native side.
std::unique_ptr<ApplicationPeer> CreateApplicationPeer(TApplication &application);
std::unique_ptr<FormPeer> CreateFormPeer(TCustomForm &form);
std::unique_ptr<PanelPeer> CreatePanelPeer(TPanel &panel);
std::unique_ptr<ControlPeer> CreateButtonPeer(TButton &button);

} // namespace platform::backend
