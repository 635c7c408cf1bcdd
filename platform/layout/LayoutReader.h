#pragma once

#include "layout/LayoutValue.h"

#include <string_view>

namespace layout {

// Containers nested deeper than this are refused, so hostile input cannot
// exhaust the stack of code that walks the tree recursively.
inline constexpr int kMaxDepth = 64;

// Parses `text` (UTF-8 JSON). `source` names the text in messages (e.g. "TFORM1").
// Throws EReadError "<source>, line L, column C: syntax error: <what>" on bad input.
Value Parse(std::string_view text, std::string_view source);

} // namespace layout
