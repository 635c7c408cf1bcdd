/*
 * Puts each list to be timed behind the same interface, so that presses, bulk fills and repaints
 * are asked for alike whatever window does the work. MakeList picks the class: our tree comes as a
 * form from the application object, while the system controls and the floor sit in a HostWindow
 * that creates the frame and receives its messages. Where a control keeps no text, its request
 * travels as WM_NOTIFY through HandleMessage to Notify, which counts it and has DecodeField write
 * the answer. Changes to a list leave painting to be dispatched later, so a caller follows them
 * with PumpMessages.
 */
#include "Win32Lists.h"

#include "forms/Application.h"
#include "phonebook/phonebook.h"
#include "win32/Win32ControlPeer.h"
#include "win32/Win32Handles.h"
#include "win32/Win32Window.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace bench::win32 {

using platform::win32::FontHandle;
using platform::win32::WindowHandle;
using platform::win32::WindowHandler;

namespace {

// The phone book's client area, its strip and its rows.
constexpr SIZE clientSize{862, 606};
constexpr int stripHeight = 41;
// Used for the floor's scroll range alone. The list's place is 606 - 41 = 565 pixels high: 31
// whole rows of 18 and 7 pixels of the next.
constexpr int rowHeight = 18;
constexpr std::array<int, 3> columnWidths{200, 200, 70};

// The sample entry as the phone book stores it: bytes in code page 949
// (this file is compiled into it), decoded whenever a list asks.
constexpr std::array<std::string_view, 3> entryBytes{"퀴마토", "02-1234-5678", "남자"};
constexpr std::array<const wchar_t *, 3> captions{L"이름", L"전화번호", L"성별"};
constexpr UINT codePage = 949;

// Decodes field `column` into `buffer` of `capacity` characters, null ended.
void DecodeField(int column, wchar_t *buffer, int capacity)
{
    if (capacity <= 0)
        return;
    // The remainder wraps columns past the third: column 4 gives entry 1, the phone number.
    const std::string_view bytes = entryBytes[static_cast<std::size_t>(column % 3)];
    // The length is passed explicitly because a string_view promises no null, so the conversion
    // writes none either and it is added below. The name's six bytes become three characters, with
    // the null at index 3.
    const int written = ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                              buffer, capacity - 1);
    buffer[written] = L'\0';
}

std::wstring Field(int column)
{
    // The longest field has 12 characters, so 64 leave ample room for text and null.
    std::array<wchar_t, 64> buffer{};
    DecodeField(column, buffer.data(), static_cast<int>(buffer.size()));
    return buffer.data();
}

HWND PeerWindow(const TControl *control)
{
    // A null control, a control without a peer and a peer of another kind all end as a null
    // pointer here, and so in the one exception.
    auto *peer = control ? dynamic_cast<platform::win32::Win32ControlPeer *>(control->Peer()) : nullptr;
    if (!peer)
        throw std::runtime_error("a control of the form has no Win32 window");
    return peer->Handle();
}

// A top-level window of the phone book's shape for a system control (or the
// floor's plain window), in the place of the tree: below the strip, filling
// the rest of the client area.
class HostWindow : public WindowHandler
{
public:
    // The handler is registered while only this base exists: a message handled before the
    // constructor returns gets HostWindow's versions of the virtual methods, not a derived list's.
    explicit HostWindow(POINT where)
    {
        // WS_CLIPCHILDREN keeps the frame's background out of the child's area, so erasing the
        // frame does not paint over the list.
        constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
        // Grown outwards from the client area to the whole frame, which makes left and top
        // negative; the size is therefore right - left by bottom - top.
        RECT frame{0, 0, clientSize.cx, clientSize.cy};
        ::AdjustWindowRectEx(&frame, style, FALSE, 0);
        window_ = platform::win32::CreateHandledWindow(platform::win32::ContainerClassName, style, 0, *this,
                                                       nullptr);
        ::SetWindowPos(window_.get(), nullptr, where.x, where.y, frame.right - frame.left,
                       frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Common controls send WM_NOTIFY to their parent and wait for the answer, so whatever
        // Notify does is part of the time the control takes to draw.
        if (message == WM_NOTIFY)
            return Notify(*reinterpret_cast<NMHDR *>(lParam));
        return platform::win32::ContainerMessage(window, message, wParam, lParam,
                                                 ::GetSysColorBrush(COLOR_BTNFACE));
    }

protected:
    // Protected, since the lists are owned and deleted through BenchList, whose destructor is
    // virtual.
    ~HostWindow() = default;
    HWND Window() const noexcept { return window_.get(); }
    // A control in the list's place, in the phone book's font.
    WindowHandle MakeControl(const wchar_t *className, DWORD style, HFONT font)
    {
        // Placed at (0, 41) and 862 by 565 pixels.
        WindowHandle control(::CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 0,
                                               stripHeight, clientSize.cx, clientSize.cy - stripHeight,
                                               window_.get(), nullptr, ::GetModuleHandleW(nullptr), nullptr));
        if (!control)
            throw std::runtime_error("cannot create a system control");
        ::SendMessageW(control.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    }
    virtual LRESULT Notify(NMHDR &) { return 0; }

private:
    WindowHandle window_;
};

// The phone book's own window.
class OurTree final : public BenchList
{
public:
    explicit OurTree(POINT where)
    {
        if (!Application)
            throw std::logic_error("our tree needs the application object");
        // CreateForm fills form_, so everything below depends on it. The bounds move the form to
        // its place but keep the width and height it was built with.
        Application->CreateForm(form_);
        form_->SetBounds(
            {static_cast<int>(where.x), static_cast<int>(where.y), form_->Width(), form_->Height()});
        form_->Show();
        tree_ = PeerWindow(form_->VirtualStringTree1);
    }

    void Press() override { form_->Button1->Click(); }
    void FillTo(std::uint64_t rows) override
    {
        // There is no bulk way in: going from 1,000 to 100,000 rows takes 99,000 clicks. A list
        // already long enough is left alone.
        for (std::uint64_t n = Rows(); n < rows; ++n)
            form_->Button1->Click();
    }
    std::uint64_t Rows() const override { return form_->VirtualStringTree1->RootNodeCount(); }
    HWND ListWindow() const override { return tree_; }
    void ScrollToBottom() override { ::SendMessageW(tree_, WM_VSCROLL, SB_BOTTOM, 0); }
    std::optional<unsigned long long> TextRequests() const override
    {
        return form_->VirtualStringTree1->TextRequestCount();
    }
    int VisibleCells() const override
    {
        RECT client;
        ::GetClientRect(tree_, &client);
        const TVirtualStringTree &tree = *form_->VirtualStringTree1;
        // Pixels left under the header, not a row count. The division below rounds up to take in a
        // partly shown row: 550 pixels at 18 a node give (550 + 17) / 18 = 31 rows, times the
        // column count.
        const int rows = client.bottom - tree.Header().Height;
        const int height = tree.DefaultNodeHeight();
        return (rows + height - 1) / height * tree.Header().ColumnCount();
    }

    HFONT Font() const override
    {
        // The constructor has already found a Win32 peer through PeerWindow; the reference cast
        // would throw std::bad_cast for another kind.
        return dynamic_cast<platform::win32::Win32ControlPeer &>(*form_->VirtualStringTree1->Peer()).Font();
    }

private:
    TForm1 *form_ = nullptr; // the application object's
    HWND tree_ = nullptr;
};

// A copy of our tree's font, so that every list draws the same glyphs.
FontHandle CopyOf(HFONT font)
{
    LOGFONTW description{};
    // GetObjectW returns 0 for a handle it cannot describe. That case and a null font both fall
    // back to the stock GUI font.
    if (!font || !::GetObjectW(font, sizeof description, &description))
        return FontHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    return FontHandle(::CreateFontIndirectW(&description));
}

void AddColumns(HWND list)
{
    // Columns must exist before rows get their texts: a list view refuses the text of a subitem
    // that has no column.
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.cx = columnWidths[static_cast<std::size_t>(i)];
        // The structure also serves for reading captions back, hence its non-const pointer; an
        // insertion only reads the text.
        column.pszText = const_cast<wchar_t *>(captions[static_cast<std::size_t>(i)]);
        column.iSubItem = i;
        ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
}

int ListViewCells(HWND list)
{
    // The control counts wholly visible rows only, so one is added for the row cut off at the
    // bottom: 30 become 31 rows, or 93 cells.
    return (static_cast<int>(::SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)) + 1) * 3;
}

void ListViewToBottom(HWND list)
{
    const auto count = ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    // An empty list has no last row, and count - 1 would be -1. FALSE asks for the row to be
    // wholly in sight.
    if (count > 0)
        ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(count - 1), FALSE);
}

// A list view that holds no rows: it asks for each cell's text as it draws it.
class OwnerDataListView final : public HostWindow, public BenchList
{
public:
    OwnerDataListView(POINT where, HFONT font) : HostWindow(where), font_(CopyOf(font))
    {
        // LVS_OWNERDATA has to be given at creation; a list view cannot be switched to it later.
        list_ = MakeControl(WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, font_.get());
        AddColumns(list_.get());
    }

    void Press() override { SetCount(rows_ + 1); }
    // The cost does not grow with the rows, as only a number is set. The maximum keeps the list
    // from shrinking: at 1,000 rows, FillTo(100) sets 1,000 again.
    void FillTo(std::uint64_t rows) override { SetCount(std::max(rows, rows_)); }
    std::uint64_t Rows() const override { return rows_; }
    HWND ListWindow() const override { return list_.get(); }
    void ScrollToBottom() override { ListViewToBottom(list_.get()); }
    std::optional<unsigned long long> TextRequests() const override { return requests_; }
    int VisibleCells() const override { return ListViewCells(list_.get()); }
    HFONT Font() const override { return font_.get(); }

protected:
    LRESULT Notify(NMHDR &header) override
    {
        if (header.hwndFrom != list_.get() || header.code != LVN_GETDISPINFOW)
            return 0;
        // The notification begins with its NMHDR, which is what makes this cast from the header
        // valid.
        LVITEMW &item = reinterpret_cast<NMLVDISPINFOW &>(header).item;
        // The control may ask for other attributes without text; only text requests are counted.
        // The answer goes straight into the control's own buffer of cchTextMax characters.
        if (item.mask & LVIF_TEXT) {
            ++requests_;
            DecodeField(item.iSubItem, item.pszText, item.cchTextMax);
        }
        return 0;
    }

private:
    // Appends below the view without redrawing what is in sight, as our tree
    // and the floor do.
    void SetCount(std::uint64_t rows)
    {
        rows_ = rows;
        ::SendMessageW(list_.get(), LVM_SETITEMCOUNT, static_cast<WPARAM>(rows),
                       LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    }

    // Declared before the window, so destroyed after it: WM_SETFONT makes no copy, and the control
    // needs the font as long as it lives.
    FontHandle font_;
    WindowHandle list_;
    std::uint64_t rows_ = 0;
    unsigned long long requests_ = 0;
};

// A tree view whose items keep no text: it asks as it draws them.
class CallbackTreeView final : public HostWindow, public BenchList
{
public:
    CallbackTreeView(POINT where, HFONT font) : HostWindow(where), font_(CopyOf(font))
    {
        tree_ = MakeControl(WC_TREEVIEWW, TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
                            font_.get());
    }

    void Press() override { Append(); }
    void FillTo(std::uint64_t rows) override
    {
        ::SendMessageW(tree_.get(), WM_SETREDRAW, FALSE, 0);
        // With redraw off, the control does not update its view for each insertion. Turning it on
        // again does not restore what was left undrawn, so the whole window is invalidated
        // afterwards.
        while (rows_ < rows)
            Append();
        ::SendMessageW(tree_.get(), WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(tree_.get(), nullptr, TRUE);
    }
    std::uint64_t Rows() const override { return rows_; }
    HWND ListWindow() const override { return tree_.get(); }
    void ScrollToBottom() override { ::SendMessageW(tree_.get(), WM_VSCROLL, SB_BOTTOM, 0); }
    std::optional<unsigned long long> TextRequests() const override { return requests_; }
    int VisibleCells() const override
    {
        // A tree view has one column, so its rows are its cells; the one added is the partly shown
        // row.
        return static_cast<int>(::SendMessageW(tree_.get(), TVM_GETVISIBLECOUNT, 0, 0)) + 1;
    }
    HFONT Font() const override { return font_.get(); }

protected:
    LRESULT Notify(NMHDR &header) override
    {
        if (header.hwndFrom != tree_.get() || header.code != TVN_GETDISPINFOW)
            return 0;
        TVITEMW &item = reinterpret_cast<NMTVDISPINFOW &>(header).item;
        if (item.mask & TVIF_TEXT) {
            ++requests_;
            // An item has a single text here, so the tree shows the name and no other field.
            DecodeField(0, item.pszText, item.cchTextMax);
        }
        return 0;
    }

private:
    void Append()
    {
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        // This marker in place of a string makes the control store no text and send
        // TVN_GETDISPINFOW when it needs one.
        insert.item.pszText = LPSTR_TEXTCALLBACKW;
        // A refused item comes back as a null handle. Throwing before the count goes up keeps
        // rows_ equal to the items held, and ends a fill that could not finish.
        if (!::SendMessageW(tree_.get(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)))
            throw std::runtime_error("SysTreeView32 refused an item");
        ++rows_;
    }

    FontHandle font_;
    WindowHandle tree_;
    std::uint64_t rows_ = 0;
    unsigned long long requests_ = 0;
};

// A list view that holds every row and its three texts.
class ItemListView final : public HostWindow, public BenchList
{
public:
    ItemListView(POINT where, HFONT font) : HostWindow(where), font_(CopyOf(font))
    {
        // Without LVS_OWNERDATA the control keeps the rows and texts itself, so the inherited
        // Notify suffices and TextRequests stays without a value.
        list_ = MakeControl(WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS, font_.get());
        AddColumns(list_.get());
    }

    void Press() override { Append(); }
    void FillTo(std::uint64_t rows) override
    {
        ::SendMessageW(list_.get(), WM_SETREDRAW, FALSE, 0);
        // Room for them all at once, as a program that knows the count asks.
        ::SendMessageW(list_.get(), LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), 0);
        // In a list view that holds its items, LVM_SETITEMCOUNT only reserves memory; the count
        // still starts from the rows really there.
        while (Rows() < rows)
            Append();
        ::SendMessageW(list_.get(), WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(list_.get(), nullptr, TRUE);
    }
    std::uint64_t Rows() const override
    {
        return static_cast<std::uint64_t>(::SendMessageW(list_.get(), LVM_GETITEMCOUNT, 0, 0));
    }
    HWND ListWindow() const override { return list_.get(); }
    void ScrollToBottom() override { ListViewToBottom(list_.get()); }
    int VisibleCells() const override { return ListViewCells(list_.get()); }
    HFONT Font() const override { return font_.get(); }

private:
    // The texts are decoded once, when the row is added.
    void Append()
    {
        // The item points into these strings, so they must live until the last message below is
        // sent. The control makes its own copies.
        std::array<std::wstring, 3> texts{Field(0), Field(1), Field(2)};
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        // The current count is the index just past the last row, so the item goes to the end.
        item.iItem = static_cast<int>(Rows());
        item.pszText = texts[0].data();
        const auto index = ::SendMessageW(list_.get(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        if (index < 0)
            throw std::runtime_error("SysListView32 refused an item");
        // An insertion can set only the item's own text, column 0; the other two need a message
        // each. With the count and the insertion, a press sends four messages.
        for (int column = 1; column < 3; ++column) {
            item.iSubItem = column;
            item.pszText = texts[static_cast<std::size_t>(column)].data();
            ::SendMessageW(list_.get(), LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&item));
        }
    }

    FontHandle font_;
    WindowHandle list_;
};

// What a press cannot do without when the new row falls below the view: the
// scroll range grows by a row and the scroll bar is drawn anew.
class ScrollBarFloor final : public HostWindow, public BenchList
{
public:
    explicit ScrollBarFloor(POINT where) : HostWindow(where)
    {
        // The area's messages come here too.
        area_ = platform::win32::CreateHandledWindow(platform::win32::ContainerClassName,
                                                     WS_CHILD | WS_VSCROLL, 0, *this, Window());
        ::SetWindowPos(area_.get(), nullptr, 0, stripHeight, clientSize.cx, clientSize.cy - stripHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

    void Press() override { SetRows(rows_ + 1); }
    void FillTo(std::uint64_t rows) override { SetRows(std::max(rows, rows_)); }
    std::uint64_t Rows() const override { return rows_; }
    HWND ListWindow() const override { return area_.get(); }
    // No rows are drawn, so there is no bottom to show, no cell to count and no font to report.
    void ScrollToBottom() override {}
    int VisibleCells() const override { return 0; }
    HFONT Font() const override { return nullptr; }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // One object handles both windows, told apart by handle. While the area is still being
        // created area_ is empty, so its early messages take the frame's branch.
        if (window != area_.get())
            return HostWindow::HandleMessage(window, message, wParam, lParam);
        return platform::win32::ContainerMessage(window, message, wParam, lParam,
                                                 ::GetSysColorBrush(COLOR_WINDOW));
    }

private:
    void SetRows(std::uint64_t rows)
    {
        rows_ = rows;
        RECT client;
        ::GetClientRect(area_.get(), &client);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        // The position is left out, so the view stays where it was while the range grows beneath
        // it.
        info.fMask = SIF_RANGE | SIF_PAGE;
        // The range is in pixels and its maximum is inclusive: 1,000 rows give 18,000 - 1 =
        // 17,999. The product is formed in 64 bits and capped before narrowing; 10^8 rows make 1.8
        // * 10^9 and still fit, while the cap takes hold above 119,304,647 rows.
        info.nMax = static_cast<int>(std::min<std::uint64_t>(rows * rowHeight, INT_MAX)) - 1;
        // The page is the visible height, so the bar stops with the last pixel at the bottom edge.
        // Up to 31 rows fit in 565 pixels, and Windows then hides the bar.
        info.nPage = static_cast<UINT>(client.bottom);
        ::SetScrollInfo(area_.get(), SB_VERT, &info, TRUE);
    }

    WindowHandle area_;
    std::uint64_t rows_ = 0;
};

} // namespace

std::string ListTitle(ListKind kind)
{
    switch (kind) {
    case ListKind::Ours:
        return "our tree";
    case ListKind::OwnerDataListView:
        return "SysListView32 owner-data";
    case ListKind::CallbackTreeView:
        return "SysTreeView32 callback";
    case ListKind::ItemListView:
        return "SysListView32 items";
    case ListKind::ScrollBarFloor:
        return "floor: SetScrollInfo";
    }
    // Reached only by a value outside the enumerators.
    return {};
}

// The font is passed on to the three system controls only. Creation failures leave as exceptions,
// so a returned list has its window.
std::unique_ptr<BenchList> MakeList(ListKind kind, POINT where, HFONT font)
{
    switch (kind) {
    case ListKind::Ours:
        return std::make_unique<OurTree>(where);
    case ListKind::OwnerDataListView:
        return std::make_unique<OwnerDataListView>(where, font);
    case ListKind::CallbackTreeView:
        return std::make_unique<CallbackTreeView>(where, font);
    case ListKind::ItemListView:
        return std::make_unique<ItemListView>(where, font);
    case ListKind::ScrollBarFloor:
        return std::make_unique<ScrollBarFloor>(where);
    }
    throw std::invalid_argument("unknown list kind");
}

void PumpMessages()
{
    MSG message;
    // Takes messages for every window of the calling thread and returns at once when none waits.
    // WM_PAINT is reported for as long as a window has an invalid area, so the loop also runs
    // until the painting is done.
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

} // namespace bench::win32
