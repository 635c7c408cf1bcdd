// The message loop: an end asked for while no loop runs ends the next run at
// once, and that run alone (the program's Terminate before Run; an error box
// shown meanwhile keeps its own loop).
#include "win32/Win32Api.h"
#include "win32/Win32ApplicationPeer.h"

#include <gtest/gtest.h>

namespace {

struct TimerEnd
{
    platform::win32::Win32ApplicationPeer *peer = nullptr;
    bool fired = false;
};
TimerEnd timerEnd;

void CALLBACK EndTheLoop(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    timerEnd.fired = true;
    timerEnd.peer->Quit();
}

} // namespace

TEST(MessageLoop, AnEndAskedBeforeTheLoopEndsOneRunOnly)
{
    platform::win32::Win32ApplicationPeer peer;
    timerEnd = {&peer, false};
    peer.Quit();
    ASSERT_NE(::SetTimer(nullptr, 0, 10, EndTheLoop), 0u);
    peer.RunLoop();
    ASSERT_FALSE(timerEnd.fired) << "the first run took messages instead of ending at once";
    peer.RunLoop();
    EXPECT_TRUE(timerEnd.fired) << "the second run ended before it was told to";
}
