#pragma once

#include "tree/VirtualNode.h"
#include "tree/view/ViewTypes.h"

#include <cstdint>
#include <vector>

class TVTHeader;

namespace platform::view {

// A column as drawn: its left edge in content pixels (before horizontal
// scrolling) and its width.
struct ColumnSpan
{
    TColumnIndex column = NoColumn;
    int left = 0;
    int width = 0;

    int Right() const noexcept { return left + width; }
};

// The header's columns left to right as they stand on screen. A tree without
// columns shows one unnamed column (NoColumn) as wide as the view.
class ColumnLayout
{
public:
    // `viewWidth` in pixels at `scale`, the columns' widths at 96 dpi.
    ColumnLayout(const TVTHeader &header, int viewWidth, ViewScale scale = {});

    const std::vector<ColumnSpan> &Spans() const noexcept { return spans_; }
    // The column that holds the tree lines and buttons.
    TColumnIndex MainColumn() const noexcept { return main_; }
    // The column under a content x, or null.
    const ColumnSpan *SpanAt(std::int64_t contentX) const noexcept;
    std::int64_t TotalWidth() const noexcept;

private:
    std::vector<ColumnSpan> spans_;
    TColumnIndex main_ = NoColumn;
};

} // namespace platform::view
