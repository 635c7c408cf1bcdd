#pragma once

#include <cstdint>

// The vocabulary between a tree view's core and the window that shows it.
// Coordinates are pixels in the rows area: x = 0 at its left edge, y = 0 at
// the top of the first row in sight (below any header).
namespace platform::view {

struct ViewPoint
{
    int x = 0;
    int y = 0;
};

struct ViewRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const noexcept { return left + width; }  // one past the last column
    int Bottom() const noexcept { return top + height; } // one past the last row
    bool Empty() const noexcept { return width <= 0 || height <= 0; }
    friend bool operator==(const ViewRect &, const ViewRect &) = default;
};

// The keys a view acts on; each backend translates its own key codes.
enum class ViewKey
{
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Left,
    Right,
    Plus,  // also the keypad's
    Minus, // also the keypad's
    Backspace,
    Escape,
    Other,
};

// The modifier keys held with a key that change what it does: Shift changes
// nothing in a list that selects one node.
struct KeyModifiers
{
    bool control = false;
};

enum class MouseButton
{
    Left,
    Right,
    Middle,
};

enum class ScrollAxis
{
    Vertical,
    Horizontal,
};

// What the user asked of a native scroll bar.
enum class ScrollAction
{
    LineBack,
    LineForward,
    PageBack,
    PageForward,
    ToStart,
    ToEnd,
    // The thumb was dragged to, or dropped at, a native position.
    Thumb,
};

// The density a view draws at: the tree's sizes are pixels at 96 dots per
// inch, and a window may have more. A size becomes the nearest whole pixel,
// halves away from zero.
struct ViewScale
{
    int dpi = 96;
    int operator()(int size) const noexcept
    {
        if (dpi == 96)
            return size;
        const long long scaled = static_cast<long long>(size) * dpi;
        return static_cast<int>((scaled + (scaled < 0 ? -48 : 48)) / 96);
    }
};

// One notch of a mouse wheel, in the units both window systems report.
constexpr int WheelNotch = 120;
// The lines-per-notch setting that means "a page per notch".
constexpr int WheelScrollsPage = -1;

} // namespace platform::view
