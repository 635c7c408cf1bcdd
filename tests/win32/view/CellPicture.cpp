/*
 * Checks what a window shows against text drawn afresh with GDI, pixel by pixel. OfWindow copies
 * the client area into a Picture, CompareCells draws the expected cells onto a second Picture and
 * names the cells that differ, and CompareFill looks for anything but one colour in an area. GDI
 * works on a DibCanvas that lives for a single copy or drawing; a Picture itself keeps plain
 * 0x00RRGGBB values. Write saves a Picture as a bitmap file.
 */
#include "CellPicture.h"

#include "win32/Win32Handles.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace testing_support {

namespace {

using platform::win32::BitmapHandle;
using platform::win32::BrushHandle;
using platform::win32::SelectedObject;

// A top-down 32-bit DIB section of the given size, selected into its own DC.
class DibCanvas
{
public:
    DibCanvas(int width, int height) : dc_(::CreateCompatibleDC(nullptr))
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // The negative height puts the top row first in memory, so pixel (x, y) is at y * width +
        // x, the order Picture relies on when it copies.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_.reset(::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
        if (!dc_ || !bitmap_)
            throw std::runtime_error("cannot make a picture of " + std::to_string(width) + "x" +
                                     std::to_string(height));
        selected_.emplace(dc_, bitmap_.get());
    }
    ~DibCanvas()
    {
        // The bitmap has to leave the DC before either is deleted, since GDI does not delete a
        // bitmap that is still selected. bitmap_ itself is freed after this body.
        selected_.reset();
        ::DeleteDC(dc_);
    }
    DibCanvas(const DibCanvas &) = delete;
    DibCanvas &operator=(const DibCanvas &) = delete;

    HDC Dc() const noexcept { return dc_; }
    // GDI may hold drawing calls back in a batch; the flush completes them before memory is
    // touched directly. Call this again after further drawing instead of keeping the pointer.
    std::uint32_t *Bits() const noexcept
    {
        ::GdiFlush();
        return static_cast<std::uint32_t *>(bits_);
    }

private:
    HDC dc_;
    BitmapHandle bitmap_;
    void *bits_ = nullptr;
    std::optional<SelectedObject> selected_;
};

} // namespace

std::uint32_t PixelOf(COLORREF color) noexcept
{
    // A COLORREF has red in its lowest byte, a 32-bit DIB pixel has blue there. RGB(255, 128, 0)
    // is 0x000080FF as a COLORREF and becomes 0x00FF8000.
    return (static_cast<std::uint32_t>(GetRValue(color)) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// A negative size counts as 0 pixels; cast directly to size_t it would ask for an enormous buffer.
Picture::Picture(int width, int height, COLORREF fill)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height)),
              PixelOf(fill))
{
}

Picture Picture::OfWindow(HWND window)
{
    RECT client;
    ::GetClientRect(window, &client);
    Picture picture(client.right, client.bottom, 0);
    DibCanvas canvas(picture.width_, picture.height_);
    HDC screen = ::GetDC(window);
    // This copies what has been painted so far and does not make the window paint, so pending
    // paints must be done before. The result is kept so that the DC is released before a failure
    // throws.
    const BOOL copied = ::BitBlt(canvas.Dc(), 0, 0, picture.width_, picture.height_, screen, 0, 0, SRCCOPY);
    ::ReleaseDC(window, screen);
    if (!copied)
        throw std::runtime_error("cannot read the window's pixels");
    const std::uint32_t *bits = canvas.Bits();
    // GDI gives the fourth byte no meaning, so it is cleared; otherwise equal colours could
    // compare as different.
    for (std::size_t i = 0; i < picture.pixels_.size(); ++i)
        picture.pixels_[i] = bits[i] & 0x00FFFFFF;
    return picture;
}

void Picture::PaintWith(void (*draw)(HDC, void *), void *context)
{
    DibCanvas canvas(width_, height_);
    // The canvas starts with the present pixels, so drawing adds to the picture. One block copy is
    // enough because 32-bit rows have no padding. If draw throws, pixels_ stays as it was.
    std::memcpy(canvas.Bits(), pixels_.data(), pixels_.size() * sizeof pixels_[0]);
    draw(canvas.Dc(), context);
    const std::uint32_t *bits = canvas.Bits();
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        pixels_[i] = bits[i] & 0x00FFFFFF;
}

void Picture::Write(const std::string &path) const
{
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets (15 +
    // 3) & ~3 = 16.
    const int stride = (width_ * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width_;
    info.biHeight = -height_;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(stride * height_);
    file.bfType = 0x4D42; // "BM"
    // The pixels follow the two headers directly, at 14 + 40 = 54 bytes.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(&file), sizeof file);
    out.write(reinterpret_cast<const char *>(&info), sizeof info);
    // One buffer serves all rows. Only the first width_ * 3 bytes are overwritten, so the padding
    // stays 0.
    std::vector<char> line(static_cast<std::size_t>(stride), 0);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = At(x, y);
            line[static_cast<std::size_t>(x) * 3] = static_cast<char>(p & 0xFF);
            line[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>((p >> 8) & 0xFF);
            line[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>((p >> 16) & 0xFF);
        }
        out.write(line.data(), stride);
    }
    // A stream keeps its failed state, so this one check also catches a file that did not open.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void DrawCells(Picture &picture, const std::vector<ExpectedCell> &cells)
{
    picture.Paint([&](HDC dc) {
        ::SetBkMode(dc, TRANSPARENT);
        for (const ExpectedCell &cell : cells) {
            BrushHandle fill(::CreateSolidBrush(cell.background));
            ::FillRect(dc, &cell.box, fill.get());
            const SelectedObject font(dc, cell.font);
            ::SetTextColor(dc, cell.color);
            // DrawTextW takes a rectangle it may change, so it gets a copy. DT_NOPREFIX draws an
            // ampersand as itself, and DT_VCENTER works only together with DT_SINGLELINE.
            RECT box = cell.box;
            ::DrawTextW(dc, cell.text.c_str(), static_cast<int>(cell.text.size()), &box,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    });
}

std::vector<std::string> CompareCells(const Picture &actual, Picture &expected,
                                      const std::vector<ExpectedCell> &cells)
{
    // The cells stay drawn on the caller's picture, which then shows what was expected.
    DrawCells(expected, cells);
    std::vector<std::string> problems;
    for (const ExpectedCell &cell : cells) {
        long differing = 0;
        std::string first;
        const LONG right = std::min<LONG>(cell.box.right, actual.Width());
        const LONG bottom = std::min<LONG>(cell.box.bottom - 1, actual.Height());
        for (LONG y = std::max<LONG>(0, cell.box.top + 1); y < bottom; ++y)
            for (LONG x = std::max<LONG>(0, cell.box.left); x < right; ++x)
                if (actual.At(x, y) != expected.At(x, y) && differing++ == 0)
                    first = " first at " + std::to_string(x) + "," + std::to_string(y);
        // A box past the right or bottom edge is reported as such, whatever its visible part
        // shows.
        if (cell.box.right > actual.Width() || cell.box.bottom > actual.Height())
            problems.push_back(cell.name + ": its box lies outside the window");
        else if (differing > 0)
            problems.push_back(cell.name + ": " + std::to_string(differing) + " pixels differ from the text" +
                               first);
    }
    return problems;
}

std::vector<std::string> CompareFill(const Picture &picture, const RECT &area, COLORREF color,
                                     const std::string &what)
{
    std::vector<std::string> problems;
    const std::uint32_t wanted = PixelOf(color);
    // The area is clipped to the picture, so a part outside it is not a problem. The first wrong
    // pixel ends the search, giving at most one message.
    for (LONG y = std::max<LONG>(0, area.top); y < std::min<LONG>(area.bottom, picture.Height()); ++y) {
        for (LONG x = std::max<LONG>(0, area.left); x < std::min<LONG>(area.right, picture.Width()); ++x) {
            if (picture.At(x, y) != wanted) {
                problems.push_back(what + ": not blank at " + std::to_string(x) + "," + std::to_string(y));
                return problems;
            }
        }
    }
    return problems;
}

} // namespace testing_support
