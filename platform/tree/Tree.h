#pragma once

// The tree controls: include this to use them.
#include "tree/BaseVirtualTree.h"
#include "tree/Header.h"
#include "tree/TreeOptions.h"
#include "tree/VirtualNode.h"
#include "tree/VirtualStringTree.h"
