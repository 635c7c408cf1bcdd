/*
 * Lays the header's columns edge to edge in on-screen order and finds the column under a content
 * x. The constructor computes all spans, so a layout is a snapshot that has to be built again when
 * the header, the view width or the scale changes.
 */
#include "tree/view/ColumnLayout.h"

#include "tree/Header.h"

#include <algorithm>
#include <climits>

namespace platform::view {

ColumnLayout::ColumnLayout(const TVTHeader &header, int viewWidth, ViewScale scale)
{
    if (header.ColumnCount() == 0) {
        spans_.push_back({NoColumn, 0, std::max(viewWidth, scale(TVirtualTreeColumn::DefaultMinWidth))});
        return;
    }
    const TColumnIndex main = header.MainColumn;
    main_ = main >= 0 && main < header.ColumnCount() ? main : 0;
    long long x = 0;
    for (TColumnIndex column : header.ColumnsInPositionOrder()) {
        const int width = std::max(0, scale(header.Column(column).Width));
        spans_.push_back({column, static_cast<int>(std::min<long long>(x, INT_MAX / 2)), width});
        x += width;
    }
}

const ColumnSpan *ColumnLayout::SpanAt(std::int64_t contentX) const noexcept
{
    // Spans are half-open: with widths 100 and 50, x 100 belongs to the second column, and a
    // column of width 0 is never hit.
    for (const ColumnSpan &span : spans_)
        if (contentX >= span.left && contentX < span.Right())
            return &span;
    return nullptr;
}

std::int64_t ColumnLayout::TotalWidth() const noexcept
{
    return spans_.empty() ? 0 : static_cast<std::int64_t>(spans_.back().left) + spans_.back().width;
}

} // namespace platform::view
