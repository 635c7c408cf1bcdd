// The form's own window: its scroll bars and wheel when it is smaller than
// what it holds, Tab between its controls, its colour and whether it shows.
#include "TreeWindowDriver.h"
#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/FormClass.h"
#include "forms/Panel.h"
#include "win32/Win32Backend.h"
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

    explicit TScrollForm(TComponent *owner) : TForm(owner) { LoadLayout(Class(), kLayout, "TSCROLLFORM"); }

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
