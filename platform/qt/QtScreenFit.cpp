/*
 * Adapts Qt rectangles to the shared fitting rule and back, and tells by platform name whether to
 * apply it.
 */
#include "qt/QtScreenFit.h"

#include "forms/backend/FrameFit.h"

namespace platform::qt {

namespace {

TRect ToRect(const QRect &rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

} // namespace

QRect FitFrameInto(const QRect &frame, const QRect &area)
{
    const TRect fitted = backend::FitFrameInto(ToRect(frame), ToRect(area));
    return {fitted.Left, fitted.Top, fitted.Width, fitted.Height};
}

bool ProgramFitsWindows(QStringView platformName)
{
    // A prefix test, so that names such as wayland-egl count too.
    return !platformName.startsWith(u"wayland");
}

} // namespace platform::qt
