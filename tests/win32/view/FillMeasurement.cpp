/*
 * Shows the phone book's form in a real window, clicks its button many times and prints what the
 * clicks cost. Two bulk fills come first, one with the list drawing and one without, then single
 * presses timed beside redraws of the scroll bar. All of them add to the same tree, so each phase
 * starts with the rows the earlier ones left.
 */
#include "FillMeasurement.h"

#include "TreeWindowDriver.h"
#include "phonebook/phonebook.h"
#include "win32/Win32Backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Returns as soon as the queue is empty instead of waiting for more, so a timed call ends with the
// work already pending.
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
    // The lines below reach this object through the global Application, so it has to exist before
    // the form is created.
    auto application = std::make_unique<TApplication>(std::make_unique<platform::win32::Win32Backend>());
    Application->CreateForm(Form1);
    Form1->Show();
    Pump();
    const HWND list = testing_support::WindowOf(*Form1->VirtualStringTree1);

    // Half the rows with the list drawing as it goes, half with its
    // drawing switched off (WM_SETREDRAW), as a program filling a list may.
    for (const bool redraw : {true, false}) {
        if (!redraw)
            ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        auto start = Clock::now();
        // No message is handled between clicks, so posted work and paints pile up for the second
        // timing. An odd count loses one row: 5001 gives 2500 in each half.
        for (long long i = 0; i < rows / 2; ++i)
            Form1->Button1->Click();
        const double fill = MicrosecondsSince(start);
        if (!redraw)
            ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        // Counts the backlog and a forced repaint, which RDW_UPDATENOW finishes before the call
        // returns.
        start = Clock::now();
        Pump();
        ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const double settle = MicrosecondsSince(start);
        std::printf(
            "fill, drawing %s: %lld rows through Button1Click in %.0f ms, %.3f us a row; then %.2f ms "
            "until shown\n",
            redraw ? "on" : "off", rows / 2, fill / 1000, fill / static_cast<double>(rows / 2),
            settle / 1000);
    }

    // One press as the loop sees it (the handler, the bar and any paint)
    // beside one redraw of the vertical bar alone, taking turns; medians.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(list, SB_VERT, &info);
    constexpr int turns = 1000;
    std::vector<double> presses;
    std::vector<double> redraws;
    for (int i = 0; i < turns; ++i) {
        auto start = Clock::now();
        Form1->Button1->Click();
        Pump();
        presses.push_back(MicrosecondsSince(start));
        ::GetScrollInfo(list, SB_VERT, &info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // One more unit of range gives the bar a real change to draw.
        info.nMax += 1;
        start = Clock::now();
        ::SetScrollInfo(list, SB_VERT, &info, TRUE);
        Pump();
        redraws.push_back(MicrosecondsSince(start));
        // Puts the range back outside the timing and without drawing, so the next turn starts from
        // the list's own values.
        info.nMax -= 1;
        ::SetScrollInfo(list, SB_VERT, &info, FALSE);
    }
    const auto median = [](std::vector<double> &values) {
        // Only the middle element needs its sorted place; of 1000 values that is index 500, the
        // upper of the two middle ones.
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    const double press = median(presses);
    const double redraw = median(redraws);
    std::printf("press at %u rows: %.1f us; one scroll-bar redraw: %.1f us (%.2fx), medians of %d turns\n",
                Form1->VirtualStringTree1->RootNodeCount(), press, redraw, press / redraw, turns);
    application.reset();
    Form1 = nullptr;
    return 0;
}
