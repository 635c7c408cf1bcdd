#pragma once

// How a run of the behaviour table drives a view and reads it back. Plain
// C++: the core's unit tests, the Qt view's in-process test and the Win32
// window's test under Wine each implement ViewDriver for their view.
#include "tree/view/ViewTypes.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace behaviour {

using platform::view::KeyModifiers;
using platform::view::MouseButton;
using platform::view::ScrollAction;
using platform::view::ViewKey;
using platform::view::ViewPoint;

using RowSet = std::set<std::uint64_t>;

// Adds the rows that the band of the rows area from `top` to `bottom` (one
// past; both kept within `height`) crosses while the rows are scrolled by
// `offset` pixels. The tests' own arithmetic: what counts as repainted must not
// follow the view's own mapping of pixels to rows.
inline void InsertRowsCrossed(RowSet &rows, int top, int bottom, int height, std::int64_t offset,
                              int rowHeight, std::uint64_t rowCount)
{
    top = top < 0 ? 0 : top;
    bottom = bottom > height ? height : bottom;
    if (top >= bottom || rowHeight <= 0)
        return;
    for (auto row = static_cast<std::uint64_t>((offset + top) / rowHeight);
         row < rowCount && static_cast<std::int64_t>(row) * rowHeight < offset + bottom; ++row)
        rows.insert(row);
}

// What the view shows after a step, read from the view (and from its paints)
// the way each window system allows.
struct Observation
{
    std::int64_t focusedRow = -1;  // -1: no node focused
    std::int64_t selectedRow = -1; // the row of the one selected node, -1: none
    std::uint64_t topRow = 0;
    std::uint64_t rowCount = 0;
    std::int64_t offset = 0; // vertical scroll position, content pixels
    std::int64_t left = 0;   // horizontal scroll position, content pixels
    bool panning = false;
    // Rows the paints after the step drew, and the texts they asked for.
    RowSet repainted;
    std::uint64_t textRequests = 0;
};

class ViewDriver
{
public:
    virtual ~ViewDriver() = default;

    // A fresh tree as InstallFixture makes it, in a view whose rows area is
    // FixtureWidth × FixtureHeight, holding the keyboard focus, all painted.
    virtual void Reset() = 0;
    virtual void Key(ViewKey key, KeyModifiers modifiers) = 0;
    // Points are in the rows area (below the header).
    virtual void Press(MouseButton button, ViewPoint at) = 0;
    virtual void Release(MouseButton button, ViewPoint at) = 0;
    virtual void MoveTo(ViewPoint at) = 0;
    // Left button: press, release, double-click press, release.
    virtual void DoubleClick(ViewPoint at) = 0;
    // Wheel turned by `delta` (120 a notch, positive away from the user).
    virtual void Wheel(int delta) = 0;
    // The wheel tilted sideways by `delta` (positive: to the left).
    virtual void SideWheel(int delta) = 0;
    // A click on the vertical bar's arrows (LineBack, LineForward), its page
    // areas (PageBack, PageForward), or the system's own request to go to
    // either end (ToStart, ToEnd).
    virtual void Bar(ScrollAction action) = 0;
    // A thumb dragged to a native position; ThumbEnd: its maximum.
    virtual void Thumb(int native) = 0;
    virtual void SideThumb(int native) = 0;
    // Panning runs for about `ms` milliseconds.
    virtual void Pan(int ms) = 0;
    // Lets the view paint what is pending, then reports.
    virtual Observation Observe() = 0;
};

constexpr int ThumbEnd = -1;

enum class Act
{
    Key,
    Click, // press and release
    Press,
    Release,
    MoveTo,
    DoubleClick,
    Wheel,
    SideWheel,
    Bar,
    Thumb,
    SideThumb,
    Pan,
};

struct Expect
{
    std::optional<std::int64_t> focused{};
    std::optional<std::int64_t> selected{};
    std::optional<std::uint64_t> top{};
    std::optional<std::uint64_t> rows{};
    std::optional<std::int64_t> offset{};
    std::optional<std::int64_t> offsetAtLeast{};
    std::optional<std::int64_t> left{};
    std::optional<bool> panning{};
    std::optional<RowSet> repainted{};
    std::optional<std::uint64_t> texts{};
};

struct Step
{
    Act act = Act::Key;
    ViewKey key = ViewKey::Other;
    KeyModifiers modifiers{};
    ScrollAction bar = ScrollAction::LineForward;
    MouseButton button = MouseButton::Left;
    ViewPoint at{};
    int value = 0; // wheel delta, thumb position, milliseconds
    Expect expect{};
};

struct BehaviourCase
{
    const char *name;
    std::vector<Step> steps;
};

inline void Perform(ViewDriver &driver, const Step &step)
{
    switch (step.act) {
    case Act::Key:
        driver.Key(step.key, step.modifiers);
        break;
    case Act::Click:
        driver.Press(step.button, step.at);
        driver.Release(step.button, step.at);
        break;
    case Act::Press:
        driver.Press(step.button, step.at);
        break;
    case Act::Release:
        driver.Release(step.button, step.at);
        break;
    case Act::MoveTo:
        driver.MoveTo(step.at);
        break;
    case Act::DoubleClick:
        driver.DoubleClick(step.at);
        break;
    case Act::Wheel:
        driver.Wheel(step.value);
        break;
    case Act::SideWheel:
        driver.SideWheel(step.value);
        break;
    case Act::Bar:
        driver.Bar(step.bar);
        break;
    case Act::Thumb:
        driver.Thumb(step.value);
        break;
    case Act::SideThumb:
        driver.SideThumb(step.value);
        break;
    case Act::Pan:
        driver.Pan(step.value);
        break;
    }
}

inline std::string RowsText(const RowSet &rows)
{
    std::string text;
    for (std::uint64_t row : rows) {
        text += text.empty() ? "{" : ",";
        text += std::to_string(row);
    }
    return text.empty() ? "{}" : text + "}";
}

// Runs one case from a fresh fixture; returns what did not follow, one line
// per difference, naming the case and the step.
inline std::vector<std::string> RunCase(ViewDriver &driver, const BehaviourCase &behaviourCase)
{
    std::vector<std::string> failures;
    driver.Reset();
    int index = 0;
    for (const Step &step : behaviourCase.steps) {
        ++index;
        Perform(driver, step);
        const Observation seen = driver.Observe();
        const Expect &e = step.expect;
        const std::string where = std::string(behaviourCase.name) + ", step " + std::to_string(index) + ": ";
        const auto check = [&](const char *what, const auto &expected, const auto &actual) {
            if (expected && *expected != actual)
                failures.push_back(where + what + " is " + std::to_string(actual) + ", expected " +
                                   std::to_string(*expected));
        };
        check("focused row", e.focused, seen.focusedRow);
        check("selected row", e.selected, seen.selectedRow);
        check("top row", e.top, seen.topRow);
        check("row count", e.rows, seen.rowCount);
        check("scroll offset", e.offset, seen.offset);
        check("sideways offset", e.left, seen.left);
        check("panning", e.panning, seen.panning);
        check("text requests", e.texts, seen.textRequests);
        if (e.offsetAtLeast && seen.offset < *e.offsetAtLeast)
            failures.push_back(where + "scroll offset is " + std::to_string(seen.offset) +
                               ", expected at least " + std::to_string(*e.offsetAtLeast));
        if (e.repainted && *e.repainted != seen.repainted)
            failures.push_back(where + "repainted rows are " + RowsText(seen.repainted) + ", expected " +
                               RowsText(*e.repainted));
    }
    return failures;
}

} // namespace behaviour
