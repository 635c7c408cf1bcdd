#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <string_view>

// Where the user asked the first window to open: the position part of an X11
// geometry, "[=][WIDTHxHEIGHT][{+-}X{+-}Y]", as -geometry and -qwindowgeometry
// take it. On X11 a position the user gives wins over the program's own.
namespace platform::qt {

struct UserPosition
{
    int x = 0;
    int y = 0;
    bool fromRight = false;  // "-X": the frame's right edge X pixels from the screen's
    bool fromBottom = false; // "-Y": the frame's bottom edge Y pixels from the screen's
    bool operator==(const UserPosition &) const = default;
};

// What a geometry says of the position: `valid` is false when the text is no
// geometry; `position` is empty when it gives a size only.
struct GeometryPosition
{
    bool valid = false;
    std::optional<UserPosition> position;
};
GeometryPosition ReadGeometryPosition(std::string_view geometry);

// The frame's top left for a frame of `frame`; offsets count from the edges
// of `desktop`, the whole of the X screen, as X11 has it.
QPoint FramePosition(const UserPosition &position, const QSize &frame, const QRect &desktop);

} // namespace platform::qt
