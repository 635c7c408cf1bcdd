#pragma once

#include "forms/Font.h"

#include <QFont>

#include <utility>
#include <vector>

namespace platform::qt {

// The installed font that stands in for a declared one: the declared face if
// it is installed and covers Hangul, else a Korean face, at the pixel size
// whose line height matches the declared font's (13 px for a height of -11).
QFont MapFont(const TFont &font);

// The fonts one backend's controls have asked for, each mapped once: looking
// faces up and measuring sizes takes milliseconds, and the controls ask for
// the same few fonts.
class FontCache
{
public:
    QFont Font(const TFont &font);

private:
    std::vector<std::pair<TFont, QFont>> mapped_;
};

} // namespace platform::qt
