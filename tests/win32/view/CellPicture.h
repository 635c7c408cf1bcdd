#pragma once

// What a window shows, compared with what it should show: a copy of its
// pixels, and each cell's expected text drawn by GDI in the same font,
// colours and rectangle, pixel for pixel.
#include "win32/Win32Api.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A system colour as a Picture holds it.
std::uint32_t PixelOf(COLORREF color) noexcept;

// 32-bit pixels, top row first, 0x00RRGGBB.
class Picture
{
public:
    Picture(int width, int height, COLORREF fill);
    // The client area of `window` as it is on the screen now.
    static Picture OfWindow(HWND window);

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    std::uint32_t At(int x, int y) const { return pixels_.at(static_cast<std::size_t>(y) * width_ + x); }
    // Draws with GDI into the picture.
    template <class Draw> void Paint(Draw &&draw);
    // A 24-bit BMP file.
    void Write(const std::string &path) const;

private:
    void PaintWith(void (*draw)(HDC, void *), void *context);

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

template <class Draw> void Picture::Paint(Draw &&draw)
{
    PaintWith([](HDC dc, void *context) { (*static_cast<Draw *>(context))(dc); }, &draw);
}

// One cell as it should look: `text` in `font` and `color` on `background`,
// left-aligned and centred in `box`, in client coordinates.
struct ExpectedCell
{
    std::string name;
    RECT box;
    std::wstring text;
    HFONT font;
    COLORREF color;
    COLORREF background;
};

// Draws each cell into `picture`: its box filled with its background, its
// text on it.
void DrawCells(Picture &picture, const std::vector<ExpectedCell> &cells);

// Draws each cell into `expected` and compares the cells' boxes, less their
// top and bottom line (where a focus rectangle may run), with `actual`. One
// line for each cell that differs; empty if all match.
std::vector<std::string> CompareCells(const Picture &actual, Picture &expected,
                                      const std::vector<ExpectedCell> &cells);

// Lines of `area` (client coordinates) where `picture` is not all `color`.
std::vector<std::string> CompareFill(const Picture &picture, const RECT &area, COLORREF color,
                                     const std::string &what);

} // namespace testing_support
