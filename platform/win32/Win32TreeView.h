#pragma once

#include "tree/VirtualNode.h"
#include "win32/Win32Handles.h"
#include "win32/Win32HeaderControl.h"
#include "win32/Win32TreeTheme.h"

#include <cstdint>
#include <exception>
#include <string>

class TVirtualStringTree;

namespace platform::win32 {

class Win32ControlPeer;

// Draws a string tree in its window, painting only the rows in sight and
// asking the tree for the text of each visible cell as it paints it: the
// cost of a paint, a scroll or an appended row does not grow with the number
// of rows. Rows are the tree's node height; tree lines run from the root; one
// node is focused and selected, highlighted in the main column only unless
// full-row selection is on; the system's header control resizes and
// reorders the columns.
class Win32TreeView
{
public:
    // `peer` owns `window` and gives the font and colours.
    Win32TreeView(TVirtualStringTree &tree, HWND window, const Win32ControlPeer &peer);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // What the tree tells its view.
    void NodesInserted(PVirtualNode parent, unsigned first);
    void StructureChanged();
    void SyncHeader();
    void Repaint();

private:
    int RowHeight() const noexcept;
    int HeaderHeight() const noexcept;
    RECT RowsArea() const noexcept;
    // Where a row's top is drawn, in client coordinates; 64 bits, as rows
    // far below the view lie far past an int.
    long long RowTop(std::uint64_t row) const noexcept;
    PVirtualNode NodeAt(POINT point) noexcept;
    int IndentOf(unsigned level) const noexcept;

    void UpdateScrollBars();
    void LayoutHeader();
    void ScrollTo(int bar, long long position);
    void Scroll(int bar, UINT request);
    void Wheel(int delta);
    void EnsureVisible(PVirtualNode node);
    void Focus(PVirtualNode node);
    void KeyDown(WPARAM key);
    void MouseDown(POINT point, bool left);
    void DoubleClick(POINT point);
    bool OnButton(PVirtualNode node, POINT point) const;

    void Paint();
    void PaintRow(HDC dc, PVirtualNode node, int y, const RECT &area);
    void PaintLines(HDC dc, PVirtualNode node, unsigned level, int x, int y) const;
    // A cell's text from the tree; a failure is reported after the paint.
    std::wstring CellText(PVirtualNode node, TColumnIndex column, TVSTTextType type);
    void ReportPendingError();

    TVirtualStringTree &tree_;
    HWND window_;
    const Win32ControlPeer &peer_;
    Win32HeaderControl header_;
    Win32TreeTheme theme_;
    FontHandle headerFont_;
    int scrollX_ = 0;
    int scrollY_ = 0;
    int wheelRemainder_ = 0;
    bool updatingScrollBars_ = false;
    std::exception_ptr pendingError_;
};

} // namespace platform::win32
