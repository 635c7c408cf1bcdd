#pragma once

// One table of input sequences and what must follow them, for every view of
// the tree: the view core alone, the Qt view and the Win32 window each run it
// through their own ViewDriver (ViewBehaviourRun.h).
//
// The fixture: 40 top-level nodes, all collapsed; node 1 has three children,
// the first of which has two; node 5 has one. Three columns 200, 200 and 300
// wide, 220 pixels more than the rows area of 480 × 180 pixels (ten rows of
// 18) shows: a step sideways is 20 pixels. Rows are counted from the top of
// the list, pixels from the rows area's top left.
#include "ViewBehaviourRun.h"
#include "tree/Tree.h"

#include <string>

namespace behaviour {

constexpr int FixtureWidth = 480;
constexpr int FixtureHeight = 180;
constexpr int FixtureRoots = 40;
// How far the columns scroll sideways.
constexpr int FixtureSideways = 200 + 200 + 300 - FixtureWidth;

// What a cell of the fixture reads: its node's number (in the order the
// nodes were made) and its column.
inline std::u16string FixtureText(int number, TColumnIndex column)
{
    const std::string n = std::to_string(number);
    const std::string text = column == 0 ? "Item " + n : column == 1 ? "02-555-" + n : "G" + n;
    return std::u16string(text.begin(), text.end());
}

// Fills an empty tree with the fixture and answers its text requests.
inline void InstallFixture(TVirtualStringTree &tree)
{
    tree.OnGetNodeDataSize = [](TBaseVirtualTree *, int &size) { size = sizeof(int); };
    tree.OnGetText = [](TBaseVirtualTree *sender, PVirtualNode node, TColumnIndex column, TVSTTextType,
                        WideString &text) {
        if (column >= 0 && column <= 2)
            text = WideString(FixtureText(*sender->GetNodeData<int>(node), column));
    };
    // The phone book's window brings its own three columns, narrower.
    const int widths[] = {200, 200, 300};
    for (int column = 0; column < 3; ++column) {
        if (tree.Header().ColumnCount() <= column)
            tree.Header().AddColumn();
        tree.Header().Column(column).Width = widths[column];
    }
    int made = 0;
    const auto add = [&](PVirtualNode parent) {
        PVirtualNode node = tree.AddChild(parent);
        *tree.GetNodeData<int>(node) = made++;
        return node;
    };
    for (int i = 0; i < FixtureRoots; ++i) {
        PVirtualNode node = add(nullptr);
        if (i == 1) {
            PVirtualNode first = add(node);
            add(first);
            add(first);
            add(node);
            add(node);
        } else if (i == 5) {
            add(node);
        }
    }
}

// Points: a row's middle, inside a column's text, and on a level's button.
constexpr int RowY(int rowInSight)
{
    return rowInSight * 18 + 9;
}
constexpr ViewPoint Text(int rowInSight)
{
    return {100, RowY(rowInSight)};
}
constexpr ViewPoint Button(int rowInSight, int level)
{
    return {level * 18 + 9, RowY(rowInSight)};
}

inline RowSet Span(std::uint64_t first, std::uint64_t last)
{
    RowSet rows;
    for (std::uint64_t r = first; r <= last; ++r)
        rows.insert(r);
    return rows;
}

inline Step KeyStep(ViewKey key, Expect expect = {})
{
    return {.act = Act::Key, .key = key, .expect = expect};
}
inline Step CtrlStep(ViewKey key, Expect expect = {})
{
    return {.act = Act::Key, .key = key, .modifiers = {.control = true}, .expect = expect};
}
inline Step ClickStep(MouseButton button, ViewPoint at, Expect expect = {})
{
    return {.act = Act::Click, .button = button, .at = at, .expect = expect};
}

// The cases follow the key table of TreeViewCore.h, row by row. Three
// columns in sight: a row drawn again asks for three texts.
inline const std::vector<BehaviourCase> &BehaviourTable()
{
    using K = ViewKey;
    using M = MouseButton;
    static const std::vector<BehaviourCase> table = {
        {"arrow keys, Home and End move the focus and scroll as little as needed",
         {
             KeyStep(K::Down, {.focused = 0, .selected = 0, .top = 0, .repainted = RowSet{0}, .texts = 3}),
             KeyStep(K::Down, {.focused = 1, .selected = 1, .repainted = RowSet{0, 1}, .texts = 6}),
             KeyStep(K::Up, {.focused = 0, .repainted = RowSet{0, 1}, .texts = 6}),
             KeyStep(K::Up, {.focused = 0, .repainted = RowSet{}, .texts = 0}),
             KeyStep(K::End, {.focused = 39,
                              .selected = 39,
                              .top = 30,
                              .offset = 540,
                              .repainted = Span(30, 39),
                              .texts = 30}),
             KeyStep(K::Home, {.focused = 0, .top = 0, .offset = 0, .repainted = Span(0, 9), .texts = 30}),
         }},
        {"Page Down and Page Up move by the rows in sight",
         {
             KeyStep(K::PageDown, {.focused = 0, .repainted = RowSet{0}}),
             KeyStep(K::PageDown, {.focused = 9, .top = 0, .repainted = RowSet{0, 9}, .texts = 6}),
             // Nine rows further: the view moves by nine, drawing what came
             // into sight and the row that lost the focus.
             KeyStep(K::PageDown,
                     {.focused = 18, .top = 9, .offset = 162, .repainted = Span(9, 18), .texts = 30}),
             KeyStep(K::PageUp, {.focused = 9, .top = 9, .repainted = RowSet{9, 18}, .texts = 6}),
             KeyStep(K::PageUp, {.focused = 0, .top = 0, .offset = 0, .repainted = Span(0, 9), .texts = 30}),
         }},
        {"Right, Left, Plus and Minus expand, collapse and walk nested nodes",
         {
             KeyStep(K::Down),
             KeyStep(K::Down, {.focused = 1}),
             KeyStep(K::Right, {.focused = 1, .rows = 43, .repainted = Span(1, 9), .texts = 27}),
             KeyStep(K::Right, {.focused = 2, .rows = 43, .repainted = RowSet{1, 2}, .texts = 6}),
             KeyStep(K::Right, {.focused = 2, .rows = 45, .repainted = Span(2, 9), .texts = 24}),
             KeyStep(K::Down, {.focused = 3}),
             KeyStep(K::Left, {.focused = 2, .rows = 45, .repainted = RowSet{2, 3}}),
             KeyStep(K::Left, {.focused = 2, .rows = 43, .repainted = Span(2, 9), .texts = 24}),
             KeyStep(K::Left, {.focused = 1, .rows = 43, .repainted = RowSet{1, 2}}),
             KeyStep(K::Minus, {.focused = 1, .rows = 40, .repainted = Span(1, 9), .texts = 27}),
             KeyStep(K::Plus, {.focused = 1, .rows = 43, .repainted = Span(1, 9), .texts = 27}),
             KeyStep(K::End, {.focused = 42, .top = 33, .rows = 43}),
         }},
        {"clicking a tree button toggles its node and leaves the focus alone",
         {
             ClickStep(M::Left, Button(1, 0),
                       {.focused = -1, .rows = 43, .repainted = Span(1, 9), .texts = 27}),
             ClickStep(M::Left, Button(2, 1),
                       {.focused = -1, .rows = 45, .repainted = Span(2, 9), .texts = 24}),
             ClickStep(M::Left, Text(3), {.focused = 3, .selected = 3, .rows = 45, .repainted = RowSet{3}}),
             // Collapsing the focused node's ancestor moves the focus to it.
             ClickStep(M::Left, Button(1, 0),
                       {.focused = 1, .rows = 40, .repainted = Span(1, 9), .texts = 27}),
             {.act = Act::DoubleClick,
              .at = Text(5),
              .expect = {.focused = 5, .rows = 41, .repainted = RowSet{1, 5, 6, 7, 8, 9}, .texts = 18}},
             {.act = Act::DoubleClick, .at = Text(5), .expect = {.focused = 5, .rows = 40}},
         }},
        {"Left on a collapsed top-level row keeps the focus; Backspace goes to the parent",
         {
             KeyStep(K::Down),
             KeyStep(K::Left, {.focused = 0, .selected = 0, .repainted = RowSet{}, .texts = 0}),
             KeyStep(K::Backspace, {.focused = 0, .selected = 0, .repainted = RowSet{}}),
             KeyStep(K::Down),
             KeyStep(K::Right, {.focused = 1, .rows = 43}),
             KeyStep(K::Right, {.focused = 2}),
             KeyStep(K::Right, {.focused = 2, .rows = 45}),
             KeyStep(K::Down, {.focused = 3}),
             KeyStep(K::Backspace, {.focused = 2, .selected = 2, .rows = 45, .repainted = RowSet{2, 3}}),
             // Backspace does not collapse: it walks up however the node stands.
             KeyStep(K::Backspace, {.focused = 1, .rows = 45, .repainted = RowSet{1, 2}}),
             KeyStep(K::Backspace, {.focused = 1, .selected = 1, .rows = 45, .repainted = RowSet{}}),
             KeyStep(K::Escape, {.focused = 1, .rows = 45, .repainted = RowSet{}}),
         }},
        {"Ctrl with Up, Down, Page Up, Page Down, Home and End scrolls and leaves the focus",
         {
             KeyStep(K::Down, {.focused = 0}),
             CtrlStep(K::Up, {.focused = 0, .top = 0, .offset = 0, .repainted = RowSet{}}),
             CtrlStep(K::Down, {.focused = 0, .top = 1, .offset = 18, .repainted = RowSet{10}, .texts = 3}),
             CtrlStep(K::PageDown,
                      {.focused = 0, .top = 11, .offset = 198, .repainted = Span(11, 20), .texts = 30}),
             CtrlStep(K::End,
                      {.focused = 0, .selected = 0, .top = 30, .offset = 540, .repainted = Span(30, 39)}),
             CtrlStep(K::PageUp, {.focused = 0, .top = 20, .offset = 360, .repainted = Span(20, 29)}),
             CtrlStep(K::Home, {.focused = 0, .top = 0, .offset = 0, .repainted = Span(0, 9)}),
             // The focus stays where it was, out of sight or not.
             CtrlStep(K::End),
             KeyStep(K::Down, {.focused = 1, .top = 1, .offset = 18}),
         }},
        {"sideways: Ctrl with Left and Right, the tilted wheel and the horizontal thumb",
         {
             // A step moves the rows; what came into sight is the last column's.
             CtrlStep(K::Right, {.top = 0, .left = 20, .repainted = Span(0, 9), .texts = 10}),
             CtrlStep(K::Left, {.left = 0, .repainted = Span(0, 9), .texts = 10}),
             CtrlStep(K::Left, {.left = 0, .repainted = RowSet{}, .texts = 0}),
             {.act = Act::SideWheel, .value = -120, .expect = {.top = 0, .left = 60, .texts = 10}},
             {.act = Act::SideThumb,
              .value = ThumbEnd,
              .expect = {.left = FixtureSideways, .repainted = Span(0, 9)}},
             CtrlStep(K::Right, {.left = FixtureSideways, .repainted = RowSet{}, .texts = 0}),
             // A focus move leaves the columns where they are; the first is out of sight.
             KeyStep(K::Down, {.focused = 0, .left = FixtureSideways, .repainted = RowSet{0}, .texts = 2}),
             {.act = Act::SideWheel, .value = 60, .expect = {.left = FixtureSideways}},
             {.act = Act::SideWheel, .value = 60, .expect = {.left = FixtureSideways - 60}},
             {.act = Act::SideThumb, .value = 30, .expect = {.left = 30, .repainted = Span(0, 9)}},
         }},
        {"a right click does not select",
         {
             ClickStep(M::Right, Text(3), {.focused = -1, .selected = -1, .repainted = RowSet{}, .texts = 0}),
             ClickStep(M::Left, Text(2), {.focused = 2, .selected = 2}),
             ClickStep(M::Right, Text(4), {.focused = 2, .selected = 2, .repainted = RowSet{}, .texts = 0}),
         }},
        {"the wheel scrolls three rows a notch and adds up fractions",
         {
             {.act = Act::Wheel,
              .value = -120,
              .expect = {.focused = -1, .top = 3, .offset = 54, .repainted = Span(10, 12), .texts = 9}},
             {.act = Act::Wheel, .value = -60, .expect = {.top = 3, .offset = 54, .repainted = RowSet{}}},
             {.act = Act::Wheel,
              .value = -60,
              .expect = {.top = 6, .offset = 108, .repainted = Span(13, 15)}},
             {.act = Act::Wheel,
              .value = 120,
              .expect = {.top = 3, .offset = 54, .repainted = Span(3, 5), .texts = 9}},
             {.act = Act::Wheel, .value = 1200, .expect = {.top = 0, .offset = 0}},
         }},
        {"the scroll bar's arrows, page areas and ends move the view and leave the focus",
         {
             {.act = Act::Bar,
              .bar = ScrollAction::LineForward,
              .expect = {.focused = -1, .top = 1, .offset = 18, .repainted = RowSet{10}, .texts = 3}},
             {.act = Act::Bar, .bar = ScrollAction::PageForward, .expect = {.top = 11, .offset = 198}},
             {.act = Act::Bar, .bar = ScrollAction::LineBack, .expect = {.top = 10, .offset = 180}},
             {.act = Act::Bar, .bar = ScrollAction::ToEnd, .expect = {.top = 30, .offset = 540}},
             {.act = Act::Bar,
              .bar = ScrollAction::PageForward,
              .expect = {.top = 30, .offset = 540, .repainted = RowSet{}}},
             {.act = Act::Bar, .bar = ScrollAction::PageBack, .expect = {.top = 20, .offset = 360}},
             {.act = Act::Bar,
              .bar = ScrollAction::ToStart,
              .expect = {.focused = -1, .top = 0, .offset = 0}},
         }},
        {"dragging the thumb to its end shows the last row",
         {
             {.act = Act::Thumb,
              .value = ThumbEnd,
              .expect = {.focused = -1, .top = 30, .offset = 540, .repainted = Span(30, 39), .texts = 30}},
             {.act = Act::Thumb,
              .value = 90,
              .expect = {.top = 5, .offset = 90, .repainted = Span(5, 14), .texts = 30}},
             {.act = Act::Thumb, .value = 0, .expect = {.top = 0, .offset = 0}},
         }},
        {"a middle click pans towards the pointer until any click",
         {
             ClickStep(M::Middle, {200, 60}, {.focused = -1, .selected = -1, .offset = 0, .panning = true}),
             {.act = Act::MoveTo, .at = {200, 170}, .expect = {.panning = true}},
             {.act = Act::Pan, .value = 300, .expect = {.focused = -1, .offsetAtLeast = 18, .panning = true}},
             ClickStep(M::Left, Text(1), {.focused = -1, .panning = false}),
             KeyStep(K::Home, {.focused = 0, .top = 0, .panning = false}),
         }},
        {"holding the middle button pans until it is released; Escape ends a click's panning",
         {
             {.act = Act::Press, .button = M::Middle, .at = {200, 60}, .expect = {.panning = true}},
             {.act = Act::MoveTo, .at = {200, 170}},
             {.act = Act::Pan, .value = 300, .expect = {.offsetAtLeast = 18, .panning = true}},
             {.act = Act::Release, .button = M::Middle, .at = {200, 170}, .expect = {.panning = false}},
             ClickStep(M::Middle, {200, 60}, {.panning = true}),
             KeyStep(K::Escape, {.focused = -1, .panning = false}),
         }},
    };
    return table;
}

} // namespace behaviour
