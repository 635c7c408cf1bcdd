/*
 * Runs the window of a string tree: messages come in through HandleMessage, become input for the
 * view core, and the core calls back through the ViewHost overrides to invalidate, scroll, show
 * bars or take the focus. The core counts pixels from the top of the rows, so points going in lose
 * the header's height and rectangles coming out gain it. Painting first lets the core flush its
 * scroll bars, then reads the update region and the colours, and draws each band off screen
 * through PaintBand and PaintRow. Many window calls send messages straight back into
 * HandleMessage, so state such as following_ must be set before they are made.
 */
#include "win32/Win32TreeView.h"

#include "forms/Application.h"
#include "tree/VirtualStringTree.h"
#include "tree/view/PanMark.h"
#include "win32/Win32ControlPeer.h"
#include "win32/Win32Dpi.h"
#include "win32/Win32FocusCue.h"
#include "win32/Win32FontMapping.h"
#include "win32/Win32Messages.h"
#include "win32/Win32Strings.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace platform::win32 {

using platform::view::CellPaint;
using platform::view::ForEachDot;
using platform::view::Highlight;
using platform::view::KeyModifiers;
using platform::view::LineSegment;
using platform::view::MouseButton;
using platform::view::PanMarkIn;
using platform::view::PanMarkShape;
using platform::view::PanningMode;
using platform::view::RowPaint;
using platform::view::RowsToPaint;
using platform::view::ScrollAxis;
using platform::view::ViewKey;
using platform::view::ViewPoint;
using platform::view::ViewRect;

namespace {

// The same id is given to SetTimer and KillTimer and compared in WM_TIMER; a timer with another id
// goes to the default procedure.
constexpr UINT_PTR panTimer = 1;

// The rows area's pixels start below the header, `top` pixels down.
RECT ClientRect(const ViewRect &r, int top) noexcept
{
    return {r.left, r.top + top, r.Right(), r.Bottom() + top};
}

// Both ends of a line belong to it, while FillRect leaves out the right and bottom edges, hence
// the added 1. A line from x 4 to x 8 at y 10 fills five pixels in one row.
void FillLine(HDC dc, const LineSegment &line, int top, COLORREF color)
{
    RECT pixels{line.x1, line.y1 + top, line.x2 + 1, line.y2 + top + 1};
    ::FillRect(dc, &pixels, SolidBrush(dc, color));
}

// Dotted like the system's own tree lines.
void PaintDecoration(HDC dc, const RowPaint &row, int top, const Win32TreeTheme &theme,
                     const platform::backend::ListColours &colors)
{
    for (const LineSegment &line : row.lines)
        ForEachDot(line, 0, top, row.linePhase,
                   [&](int px, int py) { ::SetPixelV(dc, px, py, colors.lines); });
    // The button comes after the lines, so its filling hides the dots that run beneath it.
    if (const auto &button = row.button) {
        // The halves are rounded down: a box 9 wide at left 10 covers pixels 10 to 18 and has its
        // centre at 14.
        const POINT centre{button->box.left + button->box.width / 2,
                           button->box.top + top + button->box.height / 2};
        // A button with a stem is a plus, on a collapsed node, so a missing stem means expanded.
        // When the style draws nothing, the classic box below is drawn instead.
        if (theme.PaintExpandButton(dc, centre, !button->stem))
            return;
        const RECT box = ClientRect(button->box, top);
        const RECT inside = ClientRect(button->inside, top);
        ::FillRect(dc, &inside, SolidBrush(dc, colors.background));
        ::FrameRect(dc, &box, SolidBrush(dc, colors.lines));
        FillLine(dc, button->bar, top, colors.text);
        if (button->stem)
            FillLine(dc, *button->stem, top, colors.text);
    }
}

// The rectangle is taken by value because DrawTextW wants one it may write to. DT_VCENTER works
// only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in the text as a plain
// character.
void DrawCellText(HDC dc, const std::wstring &text, RECT place)
{
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// A key without a meaning for the list gives nullopt, which lets WM_KEYDOWN pass it to the default
// procedure.
std::optional<ViewKey> ViewKeyOf(WPARAM key) noexcept
{
    switch (key) {
    case VK_UP:
        return ViewKey::Up;
    case VK_DOWN:
        return ViewKey::Down;
    case VK_PRIOR:
        return ViewKey::PageUp;
    case VK_NEXT:
        return ViewKey::PageDown;
    case VK_HOME:
        return ViewKey::Home;
    case VK_END:
        return ViewKey::End;
    case VK_LEFT:
        return ViewKey::Left;
    case VK_RIGHT:
        return ViewKey::Right;
    // The numeric keypad and the main keyboard send different codes for plus and minus; both
    // count, and Shift makes no difference to the code.
    case VK_ADD:
    case VK_OEM_PLUS:
        return ViewKey::Plus;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        return ViewKey::Minus;
    case VK_BACK:
        return ViewKey::Backspace;
    case VK_ESCAPE:
        return ViewKey::Escape;
    default:
        return std::nullopt;
    }
}

// The window's update region within `rows` as bands of whole lines, top to
// bottom, each as wide as the region: a row is drawn once however the
// region is cut up.
std::vector<RECT> UpdateBands(HWND window, const RECT &rows)
{
    std::vector<RECT> bands;
    // GetUpdateRgn fills a region that exists already, so an empty one is made first and deleted
    // at the end on every path.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    // Error and empty region are the two lowest results, so this lets through just a region with
    // something in it. FALSE keeps the call from asking for an erase.
    if (::GetUpdateRgn(window, region, FALSE) > NULLREGION) {
        HRGN clip = ::CreateRectRgnIndirect(&rows);
        ::CombineRgn(region, region, clip, RGN_AND);
        ::DeleteObject(clip);
        // Asked without a buffer, GetRegionData returns the size it needs; the second call fills a
        // buffer of that size. A size of 0 means failure and leaves the bands empty.
        std::vector<char> buffer(::GetRegionData(region, 0, nullptr));
        auto *data = reinterpret_cast<RGNDATA *>(buffer.data());
        if (!buffer.empty() && ::GetRegionData(region, static_cast<DWORD>(buffer.size()), data)) {
            // A region holds its rectangles in bands, top to bottom.
            const auto *rects = reinterpret_cast<const RECT *>(data->Buffer);
            for (const RECT &r : std::span(rects, data->rdh.nCount)) {
                // Rectangles that overlap or touch vertically become one band. {0,0,100,18},
                // {150,0,200,18} and {0,18,50,36} merge into {0,0,200,36}; a next one with its top
                // at 90 opens a new band.
                if (!bands.empty() && r.top <= bands.back().bottom) {
                    RECT &last = bands.back();
                    last = {std::min(last.left, r.left), last.top, std::max(last.right, r.right),
                            std::max(last.bottom, r.bottom)};
                } else {
                    bands.push_back(r);
                }
            }
        }
    }
    ::DeleteObject(region);
    return bands;
}

int WheelLines() noexcept
{
    // The 3 stands if the system does not answer.
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // WHEEL_PAGESCROLL is the largest UINT and no line count: it must be swapped for the core's
    // own mark before the cast, which would turn it into -1.
    return lines == WHEEL_PAGESCROLL ? platform::view::WheelScrollsPage : static_cast<int>(lines);
}

int WheelChars() noexcept
{
    UINT chars = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &chars, 0);
    return static_cast<int>(chars);
}

} // namespace

// Members are built in the order of their declaration, so core_ is given this object as its host
// before the two scroll bars exist. A call back into ShowScrollBars from the core's constructor
// would reach bars not yet built.
Win32TreeView::Win32TreeView(TVirtualStringTree &tree, HWND window, const Win32ControlPeer &peer)
    : tree_(tree), window_(window), peer_(peer), header_(window, tree), theme_(window), core_(tree, *this),
      vertical_(window, SB_VERT), horizontal_(window, SB_HORZ)
{
}

int Win32TreeView::HeaderHeight() const noexcept
{
    // A hidden header has height 0, which makes every shift between core and client coordinates
    // vanish without a special case.
    return tree_.Header().Options.Contains(hoVisible) ? ScaledFor(window_, tree_.Header().Height) : 0;
}

RECT Win32TreeView::RowsArea() const noexcept
{
    RECT area;
    ::GetClientRect(window_, &area);
    // In a window shorter than its header the area becomes empty, not negative: a client height of
    // 10 with a header of 20 gives top 10 and bottom 10.
    area.top = std::min<LONG>(area.bottom, HeaderHeight());
    return area;
}

ViewPoint Win32TreeView::ViewPointOf(LPARAM lParam) const noexcept
{
    // The casts to short keep the sign. While the mouse is captured it can be left of or above the
    // window, and a low word of 65531 then means -5. A point over the header gets a negative y.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)) - HeaderHeight()};
}

void Win32TreeView::FitViewport()
{
    const RECT rows = RowsArea();
    core_.SetViewportSize(rows.right - rows.left, rows.bottom - rows.top);
}

void Win32TreeView::SyncHeader()
{
    // The scale and the header come first, since the viewport depends on the header's height; the
    // core is told of the new structure when all of these are in place.
    core_.SetScale({static_cast<int>(DpiOf(window_))});
    // Sync receives a bare handle, so the font is kept in a member to live on after this call.
    headerFont_ = MapFont(tree_.Header().Font, DpiOf(window_));
    header_.Sync(headerFont_.get());
    FitViewport();
    core_.StructureChanged();
}

void Win32TreeView::Invalidate(const ViewRect &rect)
{
    // The invalidation below asks for no erase, as WM_ERASEBKGND draws nothing here.
    const int top = HeaderHeight();
    const RECT area{rect.left, rect.top + top, rect.Right(), rect.Bottom() + top};
    ::InvalidateRect(window_, &area, FALSE);
}

void Win32TreeView::Scrolled(int dx, int dy)
{
    // Serving as both scrolled area and clip, this keeps the header's pixels in place. With dy -18
    // the rows move up 18 pixels and the strip of 18 left at the bottom is invalidated.
    const RECT rows = RowsArea();
    // Pixels waiting to be drawn would move with the rest: draw all instead.
    if (::GetUpdateRect(window_, nullptr, FALSE))
        ::InvalidateRect(window_, &rows, FALSE);
    else
        ::ScrollWindowEx(window_, dx, dy, &rows, &rows, nullptr, nullptr, SW_INVALIDATE);
}

void Win32TreeView::ShowScrollBars()
{
    FollowCore();
}

void Win32TreeView::FollowCore()
{
    // Showing a bar can send WM_SIZE, which fits the viewport and may lead back here through
    // ShowScrollBars. The inner call returns at once, and the loop of the outer one picks up the
    // changed state.
    if (following_)
        return;
    following_ = true;
    // Showing one bar narrows the view, which may call for the other.
    for (int pass = 0; pass < 3; ++pass) {
        // The client size before and after tells whether a bar came or went. Pass 1 may add the
        // vertical bar, pass 2 the horizontal one it made necessary, and pass 3 settles both; the
        // limit also ends a bar that flips back and forth.
        RECT before;
        ::GetClientRect(window_, &before);
        vertical_.Show(core_.Scroll(ScrollAxis::Vertical));
        horizontal_.Show(core_.Scroll(ScrollAxis::Horizontal));
        RECT after;
        ::GetClientRect(window_, &after);
        // A bar that came or went sent WM_SIZE, which fitted the viewport.
        if (after.right == before.right && after.bottom == before.bottom)
            break;
    }
    // Laid out after the loop, because the header's right edge depends on whether the vertical bar
    // is there.
    LayoutHeader();
    following_ = false;
}

void Win32TreeView::LayoutHeader()
{
    const int height = HeaderHeight();
    // Scrolled by 50 in a client area 480 wide, the header is placed at -50 and is 530 wide.
    const int scrollX = core_.HorizontalOffset();
    RECT client;
    ::GetClientRect(window_, &client);
    // The header scrolls with the rows: it starts left of the view by the
    // horizontal scroll and reaches its right edge.
    const RECT place{-scrollX, 0, client.right, height};
    // This runs at every flush of the core, so an unchanged place must not move the window again.
    if (::EqualRect(&place, &headerPlace_))
        return;
    headerPlace_ = place;
    ::SetWindowPos(header_.Handle(), nullptr, place.left, 0, place.right - place.left, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | (height > 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void Win32TreeView::PanningChanged(bool active)
{
    if (active) {
        // Set before the timer starts, so that the first tick measures from the beginning of this
        // panning and not from the end of an earlier one.
        lastPanTick_ = ::GetTickCount();
        ::SetTimer(window_, panTimer, PanningMode::TickMs, nullptr);
        // Moves away from the window still steer the panning.
        ::SetCapture(window_);
    } else {
        ::KillTimer(window_, panTimer);
        // When the panning ends because another window took the capture, that window's capture
        // must be left alone.
        if (::GetCapture() == window_)
            ::ReleaseCapture();
    }
    ::SetCursor(::LoadCursorW(nullptr, active ? IDC_SIZEALL : IDC_ARROW));
}

void Win32TreeView::TakeFocus()
{
    // SetFocus sends WM_SETFOCUS before it returns, so the core's FocusIn runs within this call.
    if (::GetFocus() != window_)
        ::SetFocus(window_);
}

bool Win32TreeView::KeyDown(WPARAM key)
{
    const std::optional<ViewKey> viewKey = ViewKeyOf(key);
    // GetKeyState sets the top bit of a key that is down, which makes the value negative.
    const KeyModifiers modifiers{::GetKeyState(VK_CONTROL) < 0};
    return viewKey && core_.KeyDown(*viewKey, modifiers);
}

void Win32TreeView::Paint()
{
    // This can show or hide a bar and so change the client area and what needs drawing; it has to
    // come before the bands are read.
    core_.FlushScrollBars();
    // Only the bands that need it are drawn, not the box around them: two
    // rows far apart (a focus move) cost those two rows.
    const std::vector<RECT> bands = UpdateBands(window_, RowsArea());
    // Read once for the whole paint: PaintRow takes its colours from here, so all bands agree.
    colors_ = ListColorsNow(peer_.BackgroundColor(), peer_.TextColor());
    PAINTSTRUCT paint;
    // BeginPaint empties the update region, so the bands had to be read before it. It also clips
    // the drawing to that region. It is called even when there are no bands, or WM_PAINT would
    // come again and again.
    HDC dc = ::BeginPaint(window_, &paint);
    for (const RECT &band : bands)
        PaintBand(dc, band);
    ::EndPaint(window_, &paint);
}

void Win32TreeView::PaintBand(HDC dc, const RECT &area)
{
    // Drawn off screen and copied in one go, so no row flickers.
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const int top = HeaderHeight();
    HDC memory = ::CreateCompatibleDC(dc);
    // Made for the window's DC: a fresh memory DC holds a monochrome bitmap, and one compatible
    // with it would have no colours.
    BitmapHandle bitmap(::CreateCompatibleBitmap(dc, width, height));
    {
        // The inner block makes the selections go out of scope before the DC they refer to is
        // deleted.
        const SelectedObject selectedBitmap(memory, bitmap.get());
        const SelectedObject selectedFont(memory,
                                          peer_.Font() ? peer_.Font() : ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetViewportOrgEx(memory, -area.left, -area.top, nullptr);
        ::FillRect(memory, &area, peer_.Background());
        ::SetBkMode(memory, TRANSPARENT);
        const ViewRect exposed{area.left, area.top - top, width, height};
        const RowsToPaint toPaint = core_.RowsIn(exposed);
        const int h = core_.RowHeight();
        int y = toPaint.top;
        PVirtualNode node = toPaint.first;
        // y stays in the core's coordinates, and PaintRow adds the header. The walk also stops
        // when the tree has no further visible node, whatever the count says.
        for (std::uint64_t i = 0; node && i < toPaint.count; ++i, node = tree_.GetNextVisible(node), y += h)
            PaintRow(memory, core_.PaintOf(node, y, exposed));
        // Drawn last so that it lies over the rows; each band draws the whole mark, and the bitmap
        // cuts off what lies outside.
        if (const std::optional<ViewRect> mark = core_.PanMark())
            PaintPanMark(memory, {mark->left, mark->top + top, mark->width, mark->height});
        ::BitBlt(dc, area.left, area.top, width, height, memory, area.left, area.top, SRCCOPY);
    }
    ::DeleteDC(memory);
}

void Win32TreeView::PaintPanMark(HDC dc, const ViewRect &box)
{
    const PanMarkShape shape = PanMarkIn(box);
    const COLORREF text = peer_.TextColor();
    const PenHandle outline(::CreatePen(PS_SOLID, 1, text));
    const BrushHandle ink(::CreateSolidBrush(text));
    {
        const SelectedObject pen(dc, outline.get());
        const SelectedObject brush(dc, peer_.Background());
        ::Ellipse(dc, shape.ring.left, shape.ring.top, shape.ring.Right(), shape.ring.Bottom());
    }
    // With no pen Polygon draws just the filling, so the arrows get no outline that would thicken
    // them.
    const SelectedObject pen(dc, ::GetStockObject(NULL_PEN));
    const SelectedObject brush(dc, ink.get());
    for (const auto &arrow : {shape.up, shape.down}) {
        const POINT points[] = {{arrow[0].x, arrow[0].y}, {arrow[1].x, arrow[1].y}, {arrow[2].x, arrow[2].y}};
        ::Polygon(dc, points, static_cast<int>(std::size(points)));
    }
    const RECT dot{shape.dot.left, shape.dot.top, shape.dot.Right(), shape.dot.Bottom()};
    ::FillRect(dc, &dot, ink.get());
}

void Win32TreeView::PaintRow(HDC dc, const RowPaint &row)
{
    const int top = HeaderHeight();
    for (const CellPaint &cell : row.cells) {
        // Clipping can only shrink the clip region, so each cell saves the DC and restores it.
        // Otherwise the second cell would be cut down to its overlap with the first.
        const int saved = ::SaveDC(dc);
        const RECT clip = ClientRect(cell.clip, top);
        ::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        if (cell.main)
            PaintDecoration(dc, row, top, theme_, colors_);
        const RECT area = ClientRect(cell.area, top);
        const bool highlight = cell.highlight != Highlight::None;
        const bool focused = cell.highlight == Highlight::Focused;
        const platform::backend::CellColours &selection =
            focused ? colors_.selected : colors_.selectedInactive;
        // The plain fill is used when the style declines to draw the selection. The text colour
        // below is asked for with the same arguments, so that background and text come from the
        // same source.
        if (highlight && !theme_.PaintSelection(dc, area, focused, colors_.background))
            ::FillRect(dc, &area, SolidBrush(dc, selection.fill));
        const std::wstring text = CellText(row.node, cell.column, ttNormal);
        const COLORREF textColor =
            highlight ? theme_.SelectedTextColor(focused, colors_.background).value_or(selection.text)
                      : static_cast<COLORREF>(colors_.text);
        ::SetTextColor(dc, textColor);
        DrawCellText(dc, text, ClientRect(cell.text, top));
        if (cell.staticText) {
            // Measured with the font already selected, the width of the normal text tells where
            // the static text begins. It stays 0 if measuring fails.
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            const std::wstring extra = CellText(row.node, cell.column, ttStatic);
            ::SetTextColor(dc, colors_.staticText);
            DrawCellText(dc, extra, ClientRect(cell.StaticTextRect(extent.cx), top));
        }
        // The frame comes after the texts so that neither covers it, in the colour of the cell's
        // normal text.
        if (cell.focusFrame) {
            PaintDottedFrame(dc, area, textColor);
        }
        ::RestoreDC(dc, saved);
    }
}

void Win32TreeView::SystemColorsChanged()
{
    // The style's parts hold the colours they were opened with.
    theme_.Reopen();
    ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

std::wstring Win32TreeView::CellText(PVirtualNode node, TColumnIndex column, TVSTTextType type)
{
    // Declared outside the callable, so a failed question to the tree leaves an empty text and the
    // row is still drawn.
    std::wstring text;
    core_.AskWhilePainting([&] {
        const WideString answer = tree_.GetText(node, column, type);
        // The characters are copied while the answer still exists, by length and not up to a
        // terminating zero.
        text.assign(AsWide(answer), static_cast<std::size_t>(answer.Length()));
    });
    return text;
}

void Win32TreeView::ReportError(std::exception_ptr error)
{
    // Throwing the stored exception again inside the callable lets DispatchMessage meet it as one
    // thrown by the work it runs.
    DispatchMessage([&] { std::rethrow_exception(error); });
}

void Win32TreeView::RequestTurnEnd()
{
    // The posted message waits in the queue until the current one is done. If it cannot be posted,
    // the turn ends right here, or the core would wait for an end that never comes.
    turnEndPosted_ = ::PostMessageW(window_, CoreTurnEndMessage, 0, 0) != 0;
    if (!turnEndPosted_)
        core_.TurnEnded();
}

LRESULT Win32TreeView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // Fitting shows the bars, any that waited for the end of the turn too.
        FitViewport();
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // The paint covers every pixel of the rows; the header is its own.
        return 1;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
        if (const auto action = ScrollActionOf(LOWORD(wParam)))
            core_.ScrollBar(bar == SB_VERT ? ScrollAxis::Vertical : ScrollAxis::Horizontal, *action,
                            ThumbPosition(window_, bar, wParam));
        return 0;
    }
    case WM_MOUSEWHEEL:
        core_.Wheel(GET_WHEEL_DELTA_WPARAM(wParam), WheelLines());
        return 0;
    case WM_MOUSEHWHEEL:
        // Tilted to the right: positive, which shows what is to the right;
        // the core takes positive as showing what comes before.
        core_.Wheel(-GET_WHEEL_DELTA_WPARAM(wParam), WheelChars(), ScrollAxis::Horizontal);
        return 0;
    case WM_KEYDOWN:
        // The header never has the keyboard focus: its resize hears Escape here.
        if ((wParam == VK_ESCAPE && header_.CancelResize()) || KeyDown(wParam))
            return 0;
        break;
    case WM_GETDLGCODE:
        // Without these, dialog navigation would use the arrow keys to move between controls. Tab
        // is not claimed, so it still leaves the list.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
        core_.MouseDown(MouseButton::Left, ViewPointOf(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        core_.MouseDown(MouseButton::Right, ViewPointOf(lParam));
        return 0;
    case WM_MBUTTONDOWN:
        core_.MouseDown(MouseButton::Middle, ViewPointOf(lParam));
        return 0;
    // The second press of a double click arrives as this message in place of another button-down.
    case WM_LBUTTONDBLCLK:
        core_.MouseDoubleClick(MouseButton::Left, ViewPointOf(lParam));
        return 0;
    case WM_RBUTTONDBLCLK:
        core_.MouseDoubleClick(MouseButton::Right, ViewPointOf(lParam));
        return 0;
    case WM_MBUTTONDBLCLK:
        core_.MouseDoubleClick(MouseButton::Middle, ViewPointOf(lParam));
        return 0;
    case WM_MBUTTONUP:
        // Only the middle button's release means anything to the list: it may end a panning.
        core_.MouseUp(MouseButton::Middle, ViewPointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        core_.MouseMove(ViewPointOf(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == panTimer) {
            const DWORD now = ::GetTickCount();
            // The time really passed is handed on, since timer messages can come late or be
            // merged. Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to
            // 0x10 gives 32.
            core_.PanTick(static_cast<int>(now - std::exchange(lastPanTick_, now)));
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the panning it steered ends, as
        // with Escape (which does nothing when no panning is on).
        if (reinterpret_cast<HWND>(lParam) != window_)
            core_.KeyDown(ViewKey::Escape);
        return 0;
    case WM_SETCURSOR:
        // TRUE stops the default procedure from putting the window's usual cursor back at each
        // mouse move.
        if (core_.Panning()) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
            return TRUE;
        }
        break;
    case WM_SETFOCUS:
        core_.FocusIn();
        // The focus ring is painted with the frame in WM_NCPAINT, so a change of focus concerns
        // the frame as well as the rows.
        RepaintFrame(window_);
        return 0;
    case WM_KILLFOCUS:
        core_.FocusOut();
        RepaintFrame(window_);
        return 0;
    case WM_NCPAINT: {
        // The default draws the border and the bars first; the ring painted before them would be
        // covered.
        const LRESULT result = ::DefWindowProcW(window_, message, wParam, lParam);
        // The colours are read afresh because colors_ belongs to the last paint, and the frame can
        // be drawn before there has been one.
        PaintFocusRing(window_, ListColorsNow(peer_.BackgroundColor(), peer_.TextColor()).focusRing);
        return result;
    }
    case WM_NOTIFY: {
        const auto &notification = *reinterpret_cast<const NMHDR *>(lParam);
        if (const auto result = header_.Notify(notification)) {
            // The core recomputes after Notify has dealt with the changed item, not before.
            if (notification.code == HDN_ITEMCHANGEDW)
                core_.StructureChanged();
            return *result;
        }
        break;
    }
    case HeaderOrderChangedMessage:
        header_.OrderChanged();
        // The header's drag feedback draws on the screen itself, and the
        // screen under it is not always given back (Wine leaves it black):
        // after a drop the whole window is drawn afresh.
        ::RedrawWindow(::GetAncestor(window_, GA_ROOT), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return 0;
    case WM_THEMECHANGED:
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        SystemColorsChanged();
        // Leaves the switch without returning, so the default procedure sees the message too.
        break;
    case CoreTurnEndMessage:
        // Cleared before the core runs: it may ask for another turn end in there, and clearing
        // afterwards would wipe out that new request's flag.
        turnEndPosted_ = false;
        core_.TurnEnded();
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace platform::win32
