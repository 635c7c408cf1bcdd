#pragma once

#include "tree/VirtualNode.h"
#include "tree/view/TreeViewCore.h"
#include "tree/view/ViewHost.h"
#include "win32/Win32Handles.h"
#include "win32/Win32HeaderControl.h"
#include "win32/Win32ScrollBars.h"
#include "win32/Win32SystemColors.h"
#include "win32/Win32TreeTheme.h"

#include <exception>
#include <string>

class TVirtualStringTree;

namespace platform::win32 {

class Win32ControlPeer;

// A string tree in its window: the view core decides rows, scrolling, input,
// focus and what to draw again; this class turns the window's messages into
// the core's input, draws the rows in sight (asking the tree for each
// visible cell's text as it paints it), keeps the native scroll bars and the
// system's header control in step, and nothing else.
//
// The native bars and the header follow the core when it flushes them: at
// the end of a turn of the message loop, before the window paints, before a
// bar is read; never per appended row: a flood of appends costs the tree's
// work alone.
class Win32TreeView final : private platform::view::ViewHost
{
public:
    // `peer` owns `window` and gives the font and colours.
    Win32TreeView(TVirtualStringTree &tree, HWND window, const Win32ControlPeer &peer);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The header's columns, font and scale follow the tree's.
    void SyncHeader();

    // What the tree tells its view goes to the core. The accessible object
    // reads where the rows are there: the core's rows area starts below the
    // header.
    const platform::view::TreeViewCore &Core() const noexcept { return core_; }
    platform::view::TreeViewCore &Core() noexcept { return core_; }
    int HeaderHeight() const noexcept;
    // The message that ends this turn for the core is on its way: what else
    // waits for the turn's end may go with it.
    bool TurnEndPosted() const noexcept { return turnEndPosted_; }

private:
    // What the core asks of the window.
    void Invalidate(const platform::view::ViewRect &rect) override;
    void Scrolled(int dx, int dy) override;
    void ShowScrollBars() override;
    void PanningChanged(bool active) override;
    void TakeFocus() override;
    void ReportError(std::exception_ptr error) override;
    void RequestTurnEnd() override;

    RECT RowsArea() const noexcept;
    platform::view::ViewPoint ViewPointOf(LPARAM lParam) const noexcept;
    // The core's viewport is the client area below the header.
    void FitViewport();
    // Brings the native bars and the header up to date with the core.
    void FollowCore();
    void LayoutHeader();
    bool KeyDown(WPARAM key);
    void Paint();
    void PaintBand(HDC dc, const RECT &area);
    // The panning anchor's mark, `box` in client coordinates.
    void PaintPanMark(HDC dc, const platform::view::ViewRect &box);
    void PaintRow(HDC dc, const platform::view::RowPaint &row);
    // The system's colours, high contrast or style changed.
    void SystemColorsChanged();
    // A cell's text from the tree; a failure is reported after the paint.
    std::wstring CellText(PVirtualNode node, TColumnIndex column, TVSTTextType type);

    TVirtualStringTree &tree_;
    HWND window_;
    const Win32ControlPeer &peer_;
    Win32HeaderControl header_;
    Win32TreeTheme theme_;
    FontHandle headerFont_;
    // What the paint under way draws with, read from the system as it began.
    platform::backend::ListColours colors_{};
    platform::view::TreeViewCore core_;
    NativeScrollBar vertical_;
    NativeScrollBar horizontal_;
    RECT headerPlace_{};
    bool following_ = false;
    bool turnEndPosted_ = false;
    DWORD lastPanTick_ = 0;
};

} // namespace platform::win32
