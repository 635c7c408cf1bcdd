#pragma once

// The virtual tree controls: include this to use them.
#include "virtualtrees/BaseVirtualTree.h"
#include "virtualtrees/Header.h"
#include "virtualtrees/TreeOptions.h"
#include "virtualtrees/VirtualNode.h"
#include "virtualtrees/VirtualStringTree.h"
