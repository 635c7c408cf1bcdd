#include "FillMeasurement.h"

#include "TreeWindowDriver.h"
#include "phonebook/phonebook.h"
#include "win32/Win32Backend.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void Pump()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

} // namespace

int MeasureFill(long long rows)
{
    auto application = std::make_unique<TApplication>(std::make_unique<platform::win32::Win32Backend>());
    Application->CreateForm(Form1);
    Form1->Show();
    Pump();
    const HWND list = testing_support::WindowOf(*Form1->VirtualStringTree1);

    auto start = Clock::now();
    for (long long i = 0; i < rows; ++i)
        Form1->Button1->Click();
    const double fill = MicrosecondsSince(start);
    start = Clock::now();
    Pump();
    ::UpdateWindow(list);
    const double settle = MicrosecondsSince(start);
    std::printf("fill: %lld rows through Button1Click in %.0f ms, %.3f us a row; then %.2f ms until shown\n",
                rows, fill / 1000, fill / static_cast<double>(rows), settle / 1000);

    // One press as the loop sees it (the handler, the bar and any paint)
    // beside one redraw of the vertical bar alone.
    constexpr int presses = 2000;
    start = Clock::now();
    for (int i = 0; i < presses; ++i) {
        Form1->Button1->Click();
        Pump();
    }
    const double press = MicrosecondsSince(start) / presses;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(list, SB_VERT, &info);
    start = Clock::now();
    for (int i = 0; i < presses; ++i) {
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax += (i & 1) ? -1 : 1;
        ::SetScrollInfo(list, SB_VERT, &info, TRUE);
        Pump();
    }
    const double redraw = MicrosecondsSince(start) / presses;
    std::printf("press at %lld rows: %.1f us; one scroll-bar redraw: %.1f us (%.2fx)\n", rows + presses,
                press, redraw, press / redraw);
    application.reset();
    Form1 = nullptr;
    return 0;
}
