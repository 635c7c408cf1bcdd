#pragma once

class QGuiApplication;

// The desktop's text scaling (on X11 its Xft.dpi) as the window's scale.
// Qt turns a screen's logical density into its device-pixel ratio only as far
// as its rounding policy lets it (not at all with QT_ENABLE_HIGHDPI_SCALING=0);
// what remains shows as a logical density other than 96, which would leave
// the layout, declared in pixels, at its size while other programs' text
// grows. That remainder is added to each screen's ratio, so the whole window
// scales with logicalDotsPerInch / 96 on top of the ratio Qt chose.
namespace platform::qt {

// For every screen there is and every one that comes. Call before the first
// window is made.
void FollowDesktopTextScale(QGuiApplication &application);

} // namespace platform::qt
