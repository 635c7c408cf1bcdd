#pragma once

#include <memory>

class TVirtualStringTree;

namespace platform::backend {

class TreePeer;

// Makes the native side of the tree controls; a backend's, reached through
// Backend::TreePeers.
class TreePeerFactory
{
public:
    virtual ~TreePeerFactory() = default;
    virtual std::unique_ptr<TreePeer> CreateStringTreePeer(TVirtualStringTree &tree) = 0;
};

} // namespace platform::backend
