// The form's own window: its scroll bars and wheel when it is smaller than
// what it holds, Tab between its controls, its colour and whether it shows.
#include "TreeWindowDriver.h"
#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/FormClass.h"
#include "forms/Panel.h"
#include "resources/Resources.h"
#include "win32/Win32Backend.h"
#include "win32/Win32ButtonPeer.h"
#include "win32/Win32FormPeer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

using testing_support::WindowOf;

namespace {

// A 600×500 panel and a small one that makes the form 710×610, in a window of
// 300×200; three buttons on the big panel to Tab between.
constexpr std::string_view kLayout = R"({
  "object": "ScrollForm", "class": "TScrollForm", "Left": 10, "Top": 10,
  "ClientWidth": 300, "ClientHeight": 200, "Color": "clBlack",
  "children": [
    { "object": "Big", "class": "TPanel", "Left": 0, "Top": 0, "Width": 600, "Height": 500,
      "children": [
        { "object": "First", "class": "TButton", "Left": 8, "Top": 8, "Width": 80, "Height": 24,
          "TabOrder": 0 },
        { "object": "Second", "class": "TButton", "Left": 100, "Top": 8, "Width": 80, "Height": 24,
          "TabOrder": 1 },
        { "object": "Third", "class": "TButton", "Left": 200, "Top": 8, "Width": 80, "Height": 24,
          "TabOrder": 2 } ] },
    { "object": "Far", "class": "TPanel", "Left": 700, "Top": 600, "Width": 10, "Height": 10 }
  ]
})";

class TScrollForm : public TForm
{
public:
    TPanel *Big = nullptr;
    TButton *First = nullptr;
    TButton *Second = nullptr;
    TButton *Third = nullptr;

    explicit TScrollForm(TComponent *owner, bool load = true) : TForm(owner)
    {
        if (load)
            Load();
    }
    void Load() { LoadLayout(Class(), kLayout, "TSCROLLFORM"); }

    static const TFormClass &Class()
    {
        static const TFormClass formClass = TFormClass("TScrollForm")
                                                .Field("Big", &TScrollForm::Big)
                                                .Field("First", &TScrollForm::First)
                                                .Field("Second", &TScrollForm::Second)
                                                .Field("Third", &TScrollForm::Third);
        return formClass;
    }
};

class FormWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TScrollForm>(Application);
        form->Show();
        window = WindowOf(*form);
        Pump();
    }
    void TearDown() override
    {
        form.reset();
        // Keys pressed for a case are let go for the next.
        BYTE keys[256]{};
        ::SetKeyboardState(keys);
    }

    static void Pump()
    {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    // Where the panel's top-left stands in the form's client area: what the user sees scroll.
    POINT PanelAt() const
    {
        RECT panel{};
        ::GetWindowRect(WindowOf(*form->Big), &panel);
        POINT at{panel.left, panel.top};
        ::ScreenToClient(window, &at);
        return at;
    }
    // Tab as the message loop hands it to the form first, with the given keys held.
    bool Tab(std::initializer_list<int> held = {})
    {
        BYTE keys[256]{};
        for (int key : held)
            keys[key] = 0x80;
        ::SetKeyboardState(keys);
        MSG message{::GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        return dynamic_cast<platform::win32::Win32FormPeer &>(*form->Peer()).PreTranslateMessage(message);
    }

    TApplication application{std::make_unique<platform::win32::Win32Backend>()};
    std::unique_ptr<TScrollForm> form;
    HWND window = nullptr;
};

} // namespace

TEST_F(FormWindow, ItsScrollBarsAndWheelMoveWhatItHolds)
{
    ASSERT_EQ(PanelAt().x, 0);
    ASSERT_EQ(PanelAt().y, 0);
    const int line = 20;

    ::SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(PanelAt().y, -line);
    EXPECT_EQ(::GetScrollPos(window, SB_VERT), line);
    ::SendMessageW(window, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    EXPECT_EQ(PanelAt().x, -line);
    ::SendMessageW(window, WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 0);
    EXPECT_EQ(PanelAt().x, 0);

    // Two notches down are two lines; one up, one back.
    POINT centre{150, 100};
    ::ClientToScreen(window, &centre);
    ::SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, -2 * WHEEL_DELTA), MAKELPARAM(centre.x, centre.y));
    EXPECT_EQ(PanelAt().y, -3 * line);
    ::SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(centre.x, centre.y));
    EXPECT_EQ(PanelAt().y, -2 * line);

    ::SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    RECT client{};
    ::GetClientRect(window, &client);
    EXPECT_EQ(PanelAt().y, client.bottom - 610) << "the far panel's bottom at the window's";
}

TEST_F(FormWindow, TabAndShiftTabGoRoundItsControlsAndCtrlTabIsNotItsOwn)
{
    ::SetFocus(WindowOf(*form->First));
    EXPECT_TRUE(Tab());
    EXPECT_EQ(::GetFocus(), WindowOf(*form->Second));
    EXPECT_TRUE(Tab());
    EXPECT_EQ(::GetFocus(), WindowOf(*form->Third));
    EXPECT_TRUE(Tab());
    EXPECT_EQ(::GetFocus(), WindowOf(*form->First)) << "round from the last to the first";
    EXPECT_TRUE(Tab({VK_SHIFT}));
    EXPECT_EQ(::GetFocus(), WindowOf(*form->Third))
        << "Shift+Tab goes back, round from the first to the last";
    EXPECT_TRUE(Tab({VK_SHIFT}));
    EXPECT_EQ(::GetFocus(), WindowOf(*form->Second));
    // From a window outside the chain, Tab starts at the first control and Shift+Tab at the last.
    ::SetFocus(window);
    EXPECT_TRUE(Tab());
    EXPECT_EQ(::GetFocus(), WindowOf(*form->First));
    ::SetFocus(window);
    EXPECT_TRUE(Tab({VK_SHIFT}));
    EXPECT_EQ(::GetFocus(), WindowOf(*form->Third));
    EXPECT_FALSE(Tab({VK_CONTROL}));
    EXPECT_FALSE(Tab({VK_MENU}));
    EXPECT_EQ(::GetFocus(), WindowOf(*form->Third));
    MSG other{::GetFocus(), WM_KEYUP, VK_TAB, 0, 0, {}};
    EXPECT_FALSE(dynamic_cast<platform::win32::Win32FormPeer &>(*form->Peer()).PreTranslateMessage(other));
}

// Tab and Shift+Tab pass over a control in the chain that is hidden or disabled.
TEST_F(FormWindow, TabPassesOverHiddenAndDisabledControls)
{
    const HWND second = WindowOf(*form->Second);
    const struct
    {
        const char *what;
        void (*apply)(TButton &, HWND);
        void (*undo)(TButton &, HWND);
    } cases[] = {
        {"hidden", [](TButton &b, HWND) { b.SetVisible(false); },
         [](TButton &b, HWND) { b.SetVisible(true); }},
        {"disabled", [](TButton &, HWND w) { ::EnableWindow(w, FALSE); },
         [](TButton &, HWND w) { ::EnableWindow(w, TRUE); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.apply(*form->Second, second);
        ::SetFocus(WindowOf(*form->First));
        EXPECT_TRUE(Tab());
        EXPECT_EQ(::GetFocus(), WindowOf(*form->Third));
        EXPECT_TRUE(Tab({VK_SHIFT}));
        EXPECT_EQ(::GetFocus(), WindowOf(*form->First));
        c.undo(*form->Second, second);
    }
}

// A chain set again, as the tab order changes, stands instead of the one before: Tab visits each control
// once, in the new order.
TEST_F(FormWindow, ASecondTabChainReplacesTheFirst)
{
    auto &peer = dynamic_cast<platform::win32::Win32FormPeer &>(*form->Peer());
    peer.SetTabChain({form->Third->Peer(), form->First->Peer()});
    ::SetFocus(WindowOf(*form->Third));
    const struct
    {
        bool shift;
        const TButton *to;
    } steps[] = {{false, form->First}, {false, form->Third}, {true, form->First}, {true, form->Third}};
    for (const auto &[shift, to] : steps) {
        EXPECT_TRUE(shift ? Tab({VK_SHIFT}) : Tab());
        EXPECT_EQ(::GetFocus(), WindowOf(*to)) << (shift ? "Shift+Tab" : "Tab") << " to " << to->Name();
    }
    ::SetFocus(window);
    EXPECT_TRUE(Tab());
    EXPECT_EQ(::GetFocus(), WindowOf(*form->Third)) << "Tab from outside starts at the new first";
}

// Enter on the focused button clicks it, as the message loop hands the key to the button first; Enter with
// Shift, Ctrl or Alt held does not.
TEST_F(FormWindow, EnterClicksTheButtonButNotWithAModifier)
{
    int clicks = 0;
    form->First->OnClick = [&](TObject *) { ++clicks; };
    auto &button = dynamic_cast<platform::win32::Win32ButtonPeer &>(*form->First->Peer());
    const auto enter = [&](int held) {
        BYTE keys[256]{};
        if (held)
            keys[held] = 0x80;
        ::SetKeyboardState(keys);
        MSG message{WindowOf(*form->First), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        const bool taken = button.PreTranslateMessage(message);
        Pump();
        return taken;
    };
    EXPECT_TRUE(enter(0));
    EXPECT_EQ(clicks, 1);
    for (const int held : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        SCOPED_TRACE(held);
        EXPECT_FALSE(enter(held));
    }
    EXPECT_EQ(clicks, 1);
}

// As the system does when the user switches to another window and back.
TEST_F(FormWindow, ActivatedAgainItGivesTheFocusBackWhereItWas)
{
    // Before any control had the focus, the first one takes it.
    ::SetFocus(nullptr);
    ::SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    Pump();
    EXPECT_EQ(::GetFocus(), WindowOf(*form->First));

    ::SetFocus(WindowOf(*form->Second));
    ::SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    ::SetFocus(nullptr);
    ::SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    Pump();
    EXPECT_EQ(::GetFocus(), WindowOf(*form->Second));

    // The form itself holding the focus at the switch leaves the control that had it last.
    ::SetFocus(window);
    ::SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    ::SetFocus(nullptr);
    ::SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    Pump();
    EXPECT_EQ(::GetFocus(), WindowOf(*form->Second));

    // A control that has since gone to another window is not this form's to focus: its first control is.
    ::SetFocus(WindowOf(*form->Third));
    ::SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    HWND elsewhere =
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(elsewhere, nullptr);
    HWND third = WindowOf(*form->Third);
    HWND home = ::SetParent(third, elsewhere);
    ::SetFocus(nullptr);
    ::SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    Pump();
    EXPECT_EQ(::GetFocus(), WindowOf(*form->First));
    ::SetParent(third, home);
    ::DestroyWindow(elsewhere);
}

TEST_F(FormWindow, ShowsItsColourAndWhetherItShows)
{
    EXPECT_TRUE(form->Showing());
    ::SendMessageW(window, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    RECT client{};
    ::GetClientRect(window, &client);
    ASSERT_EQ(client.right + ::GetScrollPos(window, SB_HORZ), 710) << "scrolled to the far panel's right";
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    HDC dc = ::GetDC(window);
    // 50 px left of the far panel's right: right of the big panel, above the far one.
    const COLORREF pixel = ::GetPixel(dc, client.right - 50, client.bottom - 50);
    ::ReleaseDC(window, dc);
    EXPECT_EQ(pixel, RGB(0, 0, 0));
    form->Hide();
    EXPECT_FALSE(form->Showing());
}

// The bars the form shows for its 710×610 of content, whatever bars it showed before: a client area that
// holds the content shows none, one a pixel short along an axis shows that axis's bar, and one bar's width
// taken from the other axis may call for the second bar. The client area the form is told is the one it has.
TEST_F(FormWindow, ItsScrollBarsDependOnTheSizeAloneAndHoldStill)
{
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    struct Case
    {
        int width, height; // the client area without bars
        bool horizontal, vertical;
    };
    const Case cases[] = {
        {715, 615, false, false},
        {710, 610, false, false},
        {800, 700, false, false},
        {710 + bar, 610 + barHeight, false, false},
        {709, 610, true, true},
        {709, 610 + barHeight, true, false},
        {709, 610 + barHeight - 1, true, true},
        {710, 609, true, true},
        {710 + bar, 609, false, true},
        {710 + bar - 1, 609, true, true},
        {715, 300, true, true},
        {800, 300, false, true},
        {300, 700, true, false},
        {300, 300, true, true},
    };
    const struct
    {
        const char *name;
        int width, height;
    } starts[] = {{"no bars", 900, 800},
                  {"the vertical bar", 900, 300},
                  {"the horizontal bar", 300, 800},
                  {"both bars", 300, 300}};
    const auto style =
        static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)) & ~(WS_HSCROLL | WS_VSCROLL);
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
    const auto resize = [&](int width, int height) {
        RECT frame{0, 0, width, height};
        ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
        ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
    };
    const auto shows = [&](DWORD bit) { return (::GetWindowLongPtrW(window, GWL_STYLE) & bit) != 0; };
    const auto page = [&](int which) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_PAGE;
        ::GetScrollInfo(window, which, &info);
        return static_cast<int>(info.nPage);
    };
    for (const auto &start : starts)
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " from " << start.name);
            resize(start.width, start.height);
            resize(c.width, c.height);
            EXPECT_EQ(shows(WS_HSCROLL), c.horizontal);
            EXPECT_EQ(shows(WS_VSCROLL), c.vertical);
            RECT client{};
            ::GetClientRect(window, &client);
            EXPECT_EQ(client.right, c.width - (c.vertical ? bar : 0));
            EXPECT_EQ(client.bottom, c.height - (c.horizontal ? barHeight : 0));
            EXPECT_EQ(form->ClientWidth(), client.right);
            EXPECT_EQ(form->ClientHeight(), client.bottom);
            // A thumb spans what is in sight, not what the other bar covers: else the last pixels never show.
            if (c.horizontal) {
                EXPECT_EQ(page(SB_HORZ), c.width - (c.vertical ? bar : 0));
            }
            if (c.vertical) {
                EXPECT_EQ(page(SB_VERT), c.height - (c.horizontal ? barHeight : 0));
            }
            // Laid out again at the same size, nothing changes.
            ::SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
            Pump();
            EXPECT_EQ(shows(WS_HSCROLL), c.horizontal);
            EXPECT_EQ(shows(WS_VSCROLL), c.vertical);
        }
}

// A form made without a layout keeps the client area forms start with; one whose layout comes after it shows
// gets the scroll bars that layout calls for; and one moved to another density takes the content's new size.
TEST_F(FormWindow, ItsScrollingFollowsALateLayoutAndANewDensity)
{
    TForm bare(Application);
    RECT client{};
    ::GetClientRect(WindowOf(bare), &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    EXPECT_EQ(bare.ClientWidth(), 320);
    EXPECT_EQ(bare.ClientHeight(), 240);

    TScrollForm late(Application, false);
    late.Show();
    Pump();
    late.Load();
    Pump();
    HWND lateWindow = WindowOf(late);
    EXPECT_NE(::GetWindowLongPtrW(lateWindow, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_NE(::GetWindowLongPtrW(lateWindow, GWL_STYLE) & WS_HSCROLL, 0);

    // The system suggests the same frame at twice the density: the content is twice as large.
    RECT frame{};
    ::GetWindowRect(window, &frame);
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&frame));
    Pump();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    ::GetScrollInfo(window, SB_HORZ, &info);
    EXPECT_EQ(info.nMax, 2 * 710 - 1);
    ::GetScrollInfo(window, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 2 * 610 - 1);
}

// A resource is looked up by the name given, which may be the start of a longer text.
TEST(Resources, ANameIsReadToItsEndAndNoFurther)
{
    const std::string_view icon("MAINICONS", 8);
    EXPECT_FALSE(resources::Find(resources::Type::Icon, icon).empty());
    EXPECT_TRUE(resources::Find(resources::Type::Icon, "MAINICONS").empty());
}
