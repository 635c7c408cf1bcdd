#pragma once

// The lists the Windows benchmark compares, each in a top-level window of the
// phone book's shape (a 41-pixel strip over the list, client area 862×606,
// the same font): our tree in the real form, three of the system's common
// controls showing the same entry, and the floor, a window that only grows a
// scroll range.
#include "win32/Win32Api.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace bench::win32 {

enum class ListKind
{
    Ours,              // TForm1, rows appended through Button1Click
    OwnerDataListView, // SysListView32 with LVS_OWNERDATA, text through LVN_GETDISPINFOW
    CallbackTreeView,  // SysTreeView32, every item's text LPSTR_TEXTCALLBACKW
    ItemListView,      // SysListView32 holding its items and their texts
    ScrollBarFloor,    // one SetScrollInfo(SB_VERT, redraw) a press, and nothing else
};

inline constexpr ListKind Contenders[] = {ListKind::Ours, ListKind::OwnerDataListView,
                                          ListKind::CallbackTreeView, ListKind::ItemListView};

std::string ListTitle(ListKind kind);

class BenchList
{
public:
    virtual ~BenchList() = default;

    // One press: one entry appended the way the list's own program would add
    // it. The caller pumps the messages it causes.
    virtual void Press() = 0;
    // Brings the list to `rows` entries the fastest way it has.
    virtual void FillTo(std::uint64_t rows) = 0;
    virtual std::uint64_t Rows() const = 0;
    // The window a full repaint repaints.
    virtual HWND ListWindow() const = 0;
    virtual void ScrollToBottom() = 0;
    // Text requests so far, for the lists that ask for their text.
    virtual std::optional<unsigned long long> TextRequests() const { return std::nullopt; }
    // Cells in sight, columns times rows (a partly shown row counts).
    virtual int VisibleCells() const = 0;
    // The font its rows are drawn in.
    virtual HFONT Font() const = 0;
};

// The list in a window whose frame's top left is at `where`, drawing its rows
// in a copy of `font` (our tree: in its own). Our tree needs the application
// object.
std::unique_ptr<BenchList> MakeList(ListKind kind, POINT where, HFONT font);

// Dispatches every waiting message, paints included, until none is left.
void PumpMessages();

} // namespace bench::win32
