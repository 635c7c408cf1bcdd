#pragma once

#include <memory>

class TVirtualStringTree;

namespace platform::backend {

class TreePeer;

// Defined by each backend; null when no window system is running.
std::unique_ptr<TreePeer> CreateStringTreePeer(TVirtualStringTree &tree);

} // namespace platform::backend
