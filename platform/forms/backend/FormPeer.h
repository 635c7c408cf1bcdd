#pragma once

#include "forms/backend/ControlPeer.h"

#include <span>
#include <string>
#include <vector>

namespace platform::backend {

// A top-level window. Its bounds are the frame's position and the client
// area's size; the frame itself belongs to the window system.
class FormPeer : public virtual ControlPeer
{
public:
    // The smallest client area the aligned controls need; below it the
    // window scrolls its contents.
    virtual void SetScrollExtent(const TPoint &extent) = 0;
    // The order in which Tab moves the focus.
    virtual void SetTabChain(const std::vector<ControlPeer *> &chain) = 0;
    // A PNG picture.
    virtual void SetIcon(std::span<const unsigned char> picture) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShowing() const = 0;
};

// The message loop and the error box.
class ApplicationPeer
{
public:
    virtual ~ApplicationPeer() = default;
    // Processes messages until Quit is called.
    virtual void RunLoop() = 0;
    virtual void Quit() = 0;
    // A modal error box; returns when the user has closed it.
    virtual void ShowErrorBox(const std::string &title, const std::string &message) = 0;
    // The executable's name, the default title of error boxes.
    virtual std::string ProgramName() const = 0;
};

enum class BevelCut
{
    None,
    Lowered,
    Raised
};

class PanelPeer : public virtual ControlPeer
{
public:
    virtual void SetBevel(BevelCut outer, int width) = 0;
};

} // namespace platform::backend
