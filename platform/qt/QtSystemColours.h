#pragma once

#include "forms/backend/SystemColours.h"

#include <QColor>
#include <QPalette>

namespace platform::qt {

// The system's colours as Qt gives them: the palette's roles of the active
// group (the disabled text for grey text). Read at each paint, so a palette
// or theme changed while the program runs is followed.
platform::backend::SystemScheme SchemeOf(const QPalette &palette);

// A plain colour (0x00BBGGRR) as Qt takes it.
QColor ToQColor(TColor plain);

// The palette role a widget whose own background role is `natural` shows a
// declared system colour with; Qt keeps a role in the desktop's colour.
QPalette::ColorRole BackgroundRoleOf(TColor system, QPalette::ColorRole natural);

} // namespace platform::qt
