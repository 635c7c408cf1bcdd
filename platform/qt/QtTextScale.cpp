#include "qt/QtTextScale.h"

#include <QGuiApplication>
#include <QScreen>
// Qt has no public way to scale one screen once the application is up.
#include <QtGui/private/qhighdpiscaling_p.h>

#include <cmath>

namespace platform::qt {
namespace {

constexpr qreal designDpi = 96;

void AddRemainder(QScreen *screen)
{
    if (!screen)
        return;
    const qreal remainder = screen->logicalDotsPerInch() / designDpi;
    // Densities are whole numbers; anything closer to 96 is Qt's own rounding.
    if (std::abs(remainder - 1) < 0.5 / designDpi)
        return;
    // Qt's factor for a screen is the global one (QT_SCALE_FACTOR) times the
    // screen's own, which a factor set here replaces: the remainder
    // multiplies the screen's own.
    const qreal global = QHighDpiScaling::factor(static_cast<const QPlatformScreen *>(nullptr));
    const qreal own = QHighDpiScaling::factor(screen) / global;
    QHighDpiScaling::setScreenFactor(screen, own * remainder);
}

} // namespace

void FollowDesktopTextScale(QGuiApplication &application)
{
    for (QScreen *screen : QGuiApplication::screens())
        AddRemainder(screen);
    QObject::connect(&application, &QGuiApplication::screenAdded, &application, &AddRemainder);
}

} // namespace platform::qt
