#pragma once

#include "text/WideString.h"
#include "tree/VirtualNode.h"

class TVirtualStringTree;

namespace platform::view {

// What a screen reader reads for a string tree, whatever the toolkit. The texts
// come from the tree (its OnGetText) at the moment they are asked for.

// The list's name: it has no caption of its own, so its column captions in
// declaration order, "이름, 전화번호, 성별"; a tree without columns has none.
WideString TreeAccessibleName(const TVirtualStringTree &tree);

// A row's name: its text in column 0 (the tree's one text without columns).
WideString RowAccessibleName(TVirtualStringTree &tree, PVirtualNode node);

// A row's description: its other columns in on-screen order, each after its
// caption, "전화번호: 02-1234-5678, 성별: 남자".
WideString RowAccessibleDescription(TVirtualStringTree &tree, PVirtualNode node);

} // namespace platform::view
