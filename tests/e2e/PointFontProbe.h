#pragma once

// What a window gets of Qt's own scaling, as the settings a user gave Qt
// (QT_SCALE_FACTOR, QT_ENABLE_HIGHDPI_SCALING, the rounding policy, ...)
// decide it: the window's device-pixel ratio and the device pixels of the
// application's point-sized font (the one standard dialogs use) on the
// window's screen. Printed once the window is shown, in one line:
// "ratio R font-px P".
#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace e2e {

inline void PrintScaleOnceShown(const QString &windowTitle)
{
    QTimer::singleShot(0, [windowTitle] {
        for (const QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->windowTitle() != windowTitle)
                continue;
            const qreal ratio = window->devicePixelRatioF();
            const int logicalPixels = QFontInfo(QFont(QApplication::font(), window)).pixelSize();
            std::printf("ratio %g font-px %g\n", ratio, logicalPixels * ratio);
            std::fflush(stdout);
            return;
        }
        std::fprintf(stderr, "no visible window titled %s\n", qPrintable(windowTitle));
        QApplication::exit(1);
    });
}

} // namespace e2e
