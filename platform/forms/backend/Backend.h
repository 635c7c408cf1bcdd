#pragma once

#include "forms/backend/PeerFactory.h"

namespace platform::text {
class TextConversion;
}

namespace platform::backend {

class TreePeerFactory;

// A window system as the platform sees it: it makes the native side of every
// control and converts text. The program's entry hands one to the
// application object when the program starts; without one (tests of the
// program's logic) controls live without a native side.
class Backend : public PeerFactory
{
public:
    virtual const platform::text::TextConversion &Text() const noexcept = 0;
    // The native side of the tree controls, a library above this one
    // (tree/TreePeerFactory.h).
    virtual TreePeerFactory &TreePeers() noexcept = 0;
};

} // namespace platform::backend
