#pragma once

#include <QFont>

struct TFont;

namespace platform::qt {

// The installed font that stands in for a declared one: the declared face if
// it is installed and covers Hangul, else a Korean face, at the pixel size
// whose line height matches the declared font's (13 px for a height of -11).
QFont MapFont(const TFont &font);

} // namespace platform::qt
