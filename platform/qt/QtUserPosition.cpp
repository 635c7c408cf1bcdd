/*
 * Parses a geometry text from front to back and turns the position found into screen coordinates.
 * The Take helpers cut what they read off the front of the view, so ReadGeometryPosition accepts a
 * text only when nothing is left over. FramePosition then needs the frame's size, since an offset
 * from the right or bottom fixes the frame's far edge.
 */
#include "qt/QtUserPosition.h"

#include <charconv>

namespace platform::qt {
namespace {

// Reads the digits at the front of `text` into `value`; false when there are
// none (a sign is no digit) or they overflow.
bool TakeNumber(std::string_view &text, int &value)
{
    // from_chars would itself accept a minus, so "+-5" has to be stopped here.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc())
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool StartsWithSign(std::string_view text)
{
    return text.starts_with('+') || text.starts_with('-');
}

// A sign and its number.
bool TakeOffset(std::string_view &text, int &value, bool &negative)
{
    if (!StartsWithSign(text))
        return false;
    negative = text.front() == '-';
    text.remove_prefix(1);
    return TakeNumber(text, value);
}

} // namespace

GeometryPosition ReadGeometryPosition(std::string_view geometry)
{
    if (geometry.starts_with('='))
        geometry.remove_prefix(1);
    // Text that starts with neither sign must be a full size: "80x24+5-0" passes, "80" alone does
    // not.
    if (!geometry.empty() && !StartsWithSign(geometry)) {
        int width = 0;
        int height = 0;
        if (!TakeNumber(geometry, width) || !(geometry.starts_with('x') || geometry.starts_with('X')))
            return {};
        geometry.remove_prefix(1);
        if (!TakeNumber(geometry, height))
            return {};
    }
    if (geometry.empty())
        return {true, std::nullopt};
    UserPosition position;
    if (!TakeOffset(geometry, position.x, position.fromRight) ||
        !TakeOffset(geometry, position.y, position.fromBottom) || !geometry.empty())
        return {};
    return {true, position};
}

QPoint FramePosition(const UserPosition &position, const QSize &frame, const QRect &desktop)
{
    // With a desktop 1920 wide at 0 and a frame of 800, "-10" gives 1920 - 10 - 800 = 1110.
    const int x = position.fromRight ? desktop.x() + desktop.width() - position.x - frame.width()
                                     : desktop.x() + position.x;
    const int y = position.fromBottom ? desktop.y() + desktop.height() - position.y - frame.height()
                                      : desktop.y() + position.y;
    return {x, y};
}

} // namespace platform::qt
